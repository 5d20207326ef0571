/*
 * Builds a record window: a chart frame over the document's recording, plus the menus the main
 * window places in its bar while this window is active. The document is shared through a
 * shared_ptr held for the window's whole life, and the destructor removes the chart frame before
 * that pointer is released. Most menu entries are the main window's shared actions, so their
 * enabled or checked state there shows here too; only the Close action belongs to this window. The
 * right-button menu repeats the Analysis menu's entries and is handed to the chart frame. Menu
 * texts are set once after the menus exist and again on every language change.
 */
#include "ui/tfrm_child.h"

#include <QAction>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/record_chart_frame.h"
#include "ui/record_chart_view.h"
#include "ui/tfrm_comm_actions.h"

TfrmChild::TfrmChild(TfrmCommActions& actions, std::shared_ptr<RecordDocument> document, QWidget* parent)
    : QWidget(parent)
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("frmChild"));
    // The frame is built over the document's recording, and the chart view used for redraws is
    // taken from it.
    m_frame = new RecordChartFrame(m_document->recording(), this);
    m_chart = m_frame->chartView();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The menus must exist before retranslateUi, which sets their titles.
    buildMenus(actions);
    retranslateUi();
}

// Members are destroyed after this body, and QWidget deletes child widgets only after that;
// deleting the frame here makes it go while m_document still holds the document.
TfrmChild::~TfrmChild()
{
    // The chart reads the document; it goes before the window lets go of the document.
    delete m_frame;
}

// Null when the parent is not a QMdiSubWindow, such as before the window is added to the area.
QMdiSubWindow* TfrmChild::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// The recording turns the sampling interval into the interval the chart draws with, and the view
// redraws using the given style.
void TfrmChild::DrawChart(float samplingInterval, const ChartStyle& style)
{
    m_chart->redraw(m_document->recording().drawingInterval(samplingInterval), style);
}

void TfrmChild::setNewFileCaption()
{
    setWindowTitle(tr("New file"));
}

// Without a sub-window, only this widget is closed.
void TfrmChild::requestClose()
{
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void TfrmChild::buildMenus(TfrmCommActions& a)
{
    // Unlike the other entries, the Close action belongs to this window, so each record window
    // closes itself.
    m_close = new QAction(this);
    m_close->setObjectName(QStringLiteral("Close1"));
    connect(m_close, &QAction::triggered, this, &TfrmChild::requestClose);

    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    m_fileMenu->addAction(a.newfile);
    m_fileMenu->addAction(a.actn_Open);
    m_fileMenu->addAction(a.actnSave);
    m_fileMenu->addAction(a.actnSaveas);
    m_fileMenu->addAction(a.actnExportCsv);
    m_fileMenu->addAction(a.actnCompare);
    m_fileMenu->addAction(m_close);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(a.actnPreView);
    m_fileMenu->addAction(a.actnPrintShow);
    m_fileMenu->addSeparator();
    // The recent-file entries are shared actions added in their list order.
    for (QAction* recent : a.recentFiles)
        m_fileMenu->addAction(recent);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(a.actnExit);

    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("Record1"));
    m_recordMenu->addAction(a.actnRecord);
    m_recordMenu->addSeparator();
    m_recordMenu->addAction(a.actnDeleRec);

    m_analysisMenu = new QMenu(this);
    m_analysisMenu->setObjectName(QStringLiteral("Analysis1"));
    m_analysisMenu->addAction(a.actnLineDot);
    m_analysisMenu->addSeparator();
    m_analysisMenu->addAction(a.actnAddAnaly);
    m_analysisMenu->addAction(a.actnErase);
    m_analysisMenu->addSeparator();
    m_analysisMenu->addAction(a.actnAEraseall);
    m_analysisMenu->addSeparator();
    // The submenu is created with an empty title, which retranslateUi fills in.
    m_lineMenu = m_analysisMenu->addMenu(QString());
    m_lineMenu->setObjectName(QStringLiteral("Line1"));
    m_lineMenu->addAction(a.actnLineW1);
    m_lineMenu->addAction(a.actnLineW2);
    m_lineMenu->addAction(a.actnLineW3);

    // The chart's right-button menu: the analysis items in the same order.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu->addAction(a.actnLineDot);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(a.actnAddAnaly);
    m_popupMenu->addAction(a.actnErase);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(a.actnAEraseall);
    m_popupMenu->addSeparator();
    m_popupLineMenu = m_popupMenu->addMenu(QString());
    m_popupLineMenu->setObjectName(QStringLiteral("PopupLine1"));
    m_popupLineMenu->addAction(a.actnLineW1);
    m_popupLineMenu->addAction(a.actnLineW2);
    m_popupLineMenu->addAction(a.actnLineW3);
    // The chart frame shows this menu; it needs no title of its own, but its Line submenu does.
    m_frame->setPopupMenu(m_popupMenu);
}

void TfrmChild::retranslateUi()
{
    m_fileMenu->setTitle(tr("File"));
    m_recordMenu->setTitle(tr("Record"));
    m_analysisMenu->setTitle(tr("Analysis"));
    // Each Line submenu is a separate QMenu, so both titles are set.
    m_lineMenu->setTitle(tr("Line"));
    m_popupLineMenu->setTitle(tr("Line"));
    m_close->setText(tr("Close"));
    m_close->setToolTip(tr("Close the current file"));
    m_close->setStatusTip(tr("Close the current file"));
}

void TfrmChild::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(e);
}
