#pragma once

#include <QWidget>

#include "records/chart_style.h"
#include "records/record_journal.h"
#include "records/recording.h"
#include "records/report_engine.h"
#include "ui/merged_menus.h"

class QAction;
class QMdiSubWindow;
class QMenu;
class RecordChartFrame;
class RecordChartView;
class TfrmCommActions;

// The record window: one recording (samples, header, analysis dots) and its chart, inside a
// sub-window of the main window's frame. While the window is active its File, Record and
// Analysis menus stand in the main window's menu bar. The record windows' controller
// (RecordWindows) decides what the window shows and when it may close; the window itself
// calls nobody back.
class TfrmChild : public QWidget, public MergedMenus
{
    Q_OBJECT
public:
    // `created` is the record date of a new recording (days since 30 December 1899).
    TfrmChild(TfrmCommActions& actions, double created, QWidget* parent = nullptr);

    Recording& record() { return m_record; }
    const Recording& record() const { return m_record; }
    RecordChartView* chartView() const { return m_chart; }
    RecordChartFrame* chartFrame() const { return m_frame; }
    QAction* closeAction() const { return m_close; }
    QMdiSubWindow* subWindow() const;
    // The window's report component: it keeps the last template it loaded.
    ReportEngine& reportEngine() { return m_report; }

    // MergedMenus
    QMenu* fileMenu() const override { return m_fileMenu; }
    QMenu* recordMenu() const override { return m_recordMenu; }
    QMenu* analysisMenu() const override { return m_analysisMenu; }

    // DrawChart with the given sampling interval and chart style.
    void DrawChart(float samplingInterval, const ChartStyle& style);
    // The analysis dots: the cursor's last values kept as a dot (at most four; false for a
    // fifth), the last one or all of them erased. The caller redraws.
    bool AddAnalysisDot();
    void eraseLastAnalysisDot();
    void eraseAllAnalysisDots();
    // The caption of the window that records: "New file" in the interface language.
    void setNewFileCaption();
    // Closes the sub-window, which asks this window first.
    void requestClose();

    // The journal that keeps this window's unsaved recording safe from a crash
    // (tfrm_child_journal.cpp): started in `folder` when Record is switched on, fed after
    // every sample and every change of dots or header, removed when the record is saved or
    // discarded. Each returns false with the reason when the journal cannot be written.
    bool startJournal(const QString& folder, QString* error);
    bool journalChanges(QString* error);
    void discardJournal();
    // A window opened from a journal left over takes over its hold: the journal goes once
    // the record is saved or discarded, and no other session offers it meanwhile.
    void adoptJournal(RecordJournal&& journal);
    QString journalPath() const;

    // Samples that no file holds yet: taken since the last save, recovered or salvaged.
    // Closing, Delete and Exit ask before such samples go.
    bool hasUnsavedSamples() const;
    void setUnsaved(bool unsaved) { m_unsaved = unsaved; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void buildMenus(TfrmCommActions& actions);
    void retranslateUi();

    Recording m_record;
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
    RecordJournal m_journal;
    bool m_unsaved = false;
};
