#pragma once

#include <memory>

#include <QWidget>

#include "records/chart_style.h"
#include "records/record_document.h"
#include "records/report_engine.h"
#include "ui/merged_menus.h"

class QAction;
class QMdiSubWindow;
class QMenu;
class RecordChartFrame;
class RecordChartView;
class TfrmCommActions;

// The record window: the chart of one record document (samples, header, analysis dots),
// inside a sub-window of the main window's frame. While the window is active its File, Record
// and Analysis menus stand in the main window's menu bar. The window shows the document and
// keeps it alive while it does, but owns none of its data: the documents belong to
// RecordDocuments, which the record windows' controller (RecordWindows) holds. The
// controller decides what the window shows and when it may close; the window itself calls
// nobody back.
class TfrmChild : public QWidget, public MergedMenus
{
    Q_OBJECT
public:
    TfrmChild(TfrmCommActions& actions, std::shared_ptr<RecordDocument> document, QWidget* parent = nullptr);
    ~TfrmChild() override;

    RecordDocument& document() const { return *m_document; }
    RecordChartView* chartView() const { return m_chart; }
    RecordChartFrame* chartFrame() const { return m_frame; }
    QAction* closeAction() const { return m_close; }
    QMdiSubWindow* subWindow() const;
    // The window's report component: it keeps the last template it loaded. It stays with the
    // window: a report prints what the window shows (its chart picture), and the template is
    // a choice of printing, never part of the record, its file or its journal.
    ReportEngine& reportEngine() { return m_report; }

    // MergedMenus
    QMenu* fileMenu() const override { return m_fileMenu; }
    QMenu* recordMenu() const override { return m_recordMenu; }
    QMenu* analysisMenu() const override { return m_analysisMenu; }

    // DrawChart with the given sampling interval and chart style.
    void DrawChart(float samplingInterval, const ChartStyle& style);
    // The caption of the window that records: "New file" in the interface language.
    void setNewFileCaption();
    // Closes the sub-window, which asks this window first.
    void requestClose();

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildMenus(TfrmCommActions& actions);
    void retranslateUi();

    std::shared_ptr<RecordDocument> m_document;
    RecordChartFrame* m_frame = nullptr;
    RecordChartView* m_chart = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_recordMenu = nullptr;
    QMenu* m_analysisMenu = nullptr;
    QMenu* m_lineMenu = nullptr;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_popupLineMenu = nullptr;
    QAction* m_close = nullptr;
    ReportEngine m_report;
};
