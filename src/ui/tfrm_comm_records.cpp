// The record windows on the main window's frame: the MDI area, the "Operator defined
// input" and "Process values" pages.

#include "ui/tfrm_comm.h"

#include <QMdiArea>
#include <QTabWidget>

#include "ui/figures_panel.h"
#include "ui/record_chart_view.h"
#include "ui/record_windows.h"
#include "ui/report_output.h"

void TfrmComm::installRecordWindows()
{
    installHistory();
    RecordWindowsContext c;
    c.actions = m_actions;
    c.link = m_link.get();
    c.mdiArea = m_mdiArea;
    c.dialogParent = this;
    c.fileFolder = paths().fileDir();
    c.journalFolder = paths().programFile(QStringLiteral("journal"));
    c.history = m_history;
    c.settingsFile = paths().settingsFile();
    c.session = &m_session;
    m_recordWindows = new RecordWindows(c, this);
    // A double click on a chart leaves the whole frame to the record windows, the next
    // brings the panels back.
    connect(m_recordWindows, &RecordWindows::recordWindowAdded, this, [this](TfrmChild* w) {
        connect(w->chartView(), &RecordChartView::doubleClicked, this, [this] { setPanelsVisible(!panelsVisible()); });
    });
    connect(m_recordWindows, &RecordWindows::statusTextChanged, this,
            [this](const QString& text) { setStatusPanelText(1, text); });
    connect(m_recordWindows, &RecordWindows::operatorInputPageWanted, this,
            [this] { m_pageControl->setCurrentIndex(OperatorInputPage); });
    m_reportOutput = new ReportOutput(*m_recordWindows, paths(), this, this);
    setPageWidget(OperatorInputPage, m_recordWindows->operatorInputPanel());
    setPageWidget(ProcessValuesPage, m_recordWindows->processValuesTable());
    // "Process figures", the page after "Process values": the active record's figures.
    (new FiguresPanel(*m_recordWindows, m_mdiArea, paths().settingsFile(), m_session))->addToTabs(m_pageControl);
}

void TfrmComm::closeAfterParameterImport()
{
    m_recordWindows->setClosingAfterImport(true);
    close();
}
