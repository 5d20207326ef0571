#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>

#include "link/recording_target.h"
#include "records/chart_style.h"
#include "records/process_values_model.h"
#include "records/record_documents.h"
#include "records/run_rules.h"
#include "shell/run_options.h"
#include "ui/operator_input_panel.h"
#include "ui/tfrm_child.h"

class ChartAnalysisCommands;
class QMdiArea;
class QMdiSubWindow;
class QEvent;
class QFile;
class RunHistory;
class StationSession;
class QWidget;
class StationLink;
class TfrmCommActions;

// What the record windows need from the main window. The main window fills it once.
struct RecordWindowsContext
{
    TfrmCommActions* actions = nullptr;
    StationLink* link = nullptr;
    QMdiArea* mdiArea = nullptr;
    // Parent of the file dialogs and message boxes.
    QWidget* dialogParent = nullptr;
    // The record files' folder: the program folder's file/.
    QString fileFolder;
    // Where the journals of unsaved recordings are kept; none are kept when empty.
    QString journalFolder;
    // Every saved run goes into it (automatic saves too); none when null.
    RunHistory* history = nullptr;
    // data/CommConfig.ini: the run options and the save path, read at each use. Empty: the
    // run options' defaults and runs saved into fileFolder.
    QString settingsFile;
    // The language of the charts, tables and headers; English when null.
    const StationSession* session = nullptr;
};

// The record windows of the main window and the commands that make, open, record, delete,
// save and close them: it gives newfile, actn_Open, actnRecord, actnDeleRec, actnSave and
// actnSaveas their behaviour and enabled states, and owns the process-values table tsGrid1
// and the "Operator defined input" page, which always show the active record window.
//
// It holds the record documents (RecordDocuments) the windows show, among them the recording
// target: the one document New made, which receives the link's samples. The link sees this
// object as its RecordingTarget while there is such a document, and everything the link asks
// of the target goes through here. The record windows themselves are views that never call
// back; what they show is redrawn when their document says it changed.
class RecordWindows : public QObject, public RecordingTarget
{
    Q_OBJECT
public:
    enum class FileDialog { Open, Save };
    // Returns the chosen path, empty for Cancel. Tests replace the file dialogs with it.
    using FileChooser = std::function<QString(FileDialog kind, const QString& folder)>;

    explicit RecordWindows(const RecordWindowsContext& context, QObject* parent = nullptr);
    ~RecordWindows() override;

    // The two pages for the main window's lower tabs.
    OperatorInputPanel* operatorInputPanel() const { return m_panel; }
    QTableView* processValuesTable() const { return m_table; }
    ProcessValuesModel& processValuesModel() { return m_model; }

    // The open record documents and which of them receives samples.
    RecordDocuments& documents() { return m_documents; }
    // The window of the recording target.
    TfrmChild* recordingTarget() const { return windowOf(m_documents.target()); }
    // The window that shows a document, if any.
    TfrmChild* windowOf(const RecordDocument* document) const
    {
        return document ? m_windowOf.value(document) : nullptr;
    }
    // What the link samples into: this object while a document is the recording target.
    RecordingTarget* linkTarget() { return m_documents.target() ? this : nullptr; }
    TfrmChild* activeRecordWindow() const;
    QList<TfrmChild*> windows() const;

    // The commands; the actions call these. Each returns the window it made or acted on.
    TfrmChild* newRecord();                     // newfile
    TfrmChild* openRecord(const QString& path); // actn_Open once a file is chosen
    void switchRecord(bool on);                 // actnRecord
    void deleteRecording();                     // actnDeleRec
    bool save();                                // actnSave
    bool saveAs();                              // actnSaveas
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // After a parameter import the program closes itself: no window refuses or asks, and
    // unsaved recordings keep their journals for the next start.
    void setClosingAfterImport(bool on) { m_closingAfterImport = on; }

    // Exit: with unsaved recordings the operator is asked once whether to save them all,
    // discard them or go on working. False when Tamsel goes on (Cancel, a save that failed
    // or was cancelled). A recording that is still on is left to its window's refusal.
    bool mayExit();
    // The session ends (SIGTERM, logout): every window closes without a question and keeps
    // its journal, which the next start offers. Nothing unsaved is removed from then on.
    void setSessionEnding() { m_sessionEnding = true; }

    // The language switch: every record window redrawn, the header shown again, the
    // recording target's caption and the table headings in the new language.
    void applyLanguage();
    void updateActionStates();

    // The chart of a window drawn again with the program's interval, line width and language.
    void drawChart(TfrmChild* window);
    TfrmCommActions& actions() const { return *m_context.actions; }
    Language language() const;
    ChartStyle chartStyle() const;

    // RecordingTarget: what the link does to the window that records.
    void setCelsius(bool celsius) override;
    bool isActiveWindow() const override;
    void RefreshHeaderFromStation(const StationStatus& status) override;
    void ShowHeader() override;
    void TakeSample(const StationStatus& status) override;
    void TakeLinkSample(const StationStatus& status, bool newFrame) override;

    // At start: every journal left over is offered as a record window, one by one
    // (record_journal_recovery.cpp). Returns the windows opened.
    QList<TfrmChild*> offerJournals();
    // Tests answer the offer instead of the operator.
    enum class JournalAnswer { Open, Keep, Discard };
    using JournalAsker = std::function<JournalAnswer(const QString& question)>;
    void setJournalAsker(JournalAsker asker) { m_askJournal = std::move(asker); }

    // Shows a window maximised in the frame, which deletes it when it closes.
    static QMdiSubWindow* addToFrame(QMdiArea* area, QWidget* window);

    // --- runs (record_windows_runs.cpp) ---------------------------------------------------
    // Every process recorded, none emptied, none lost with the link, each saved by itself.
    // Begin's recording step: the run is recorded into the recording target, made when there
    // is none (unless the run options say otherwise); a target that holds samples keeps them
    // and the run gets a new window. Returns true: the hooks' step is not wanted.
    bool beginRun(bool recordingOn);
    // Every decoded status frame: a process started at the station is recorded, an ended one
    // stops Record and is saved.
    void stationStatus(const StationStatus& status);
    // The window of the run in progress (recording, or cut off by a lost link), if any.
    TfrmChild* runWindow() const { return m_runWindow; }
    // The run cut off by a lost link, waiting for the link to come back (or for Record).
    TfrmChild* interruptedRun() const { return m_interrupted; }
    RunOptions runOptions() const;
    // The folder automatic saves go to: the save path of the options, else file/.
    QString autoSaveFolder() const;
    // Saves the window under an automatic name in autoSaveFolder() (or into the file it
    // already has). The failure is said in a box and on the status bar; the window and its
    // journal stay. Returns the path, empty when it failed.
    QString autoSave(TfrmChild* window);

signals:
    // A record window was made and shown in the frame.
    void recordWindowAdded(TfrmChild* window);
    // The second status-bar panel ("recording..." while Record is on).
    void statusTextChanged(const QString& text);
    // The lower tab "Operator defined input" should come to the front (after Open).
    void operatorInputPageWanted();
    // The recording target took a sample; its chart is drawn right after.
    void sampleTaken(TfrmChild* window);
    // Runs, for the alarms and the progress: recording of a run began in `window`; the
    // station's process ended (Record is off by now); the link was lost while recording
    // (the run stays in its window and resumes when the link comes back during it); the run
    // was saved by itself under `path`, or that failed for `reason`.
    void runStarted(TfrmChild* window);
    void runEnded(TfrmChild* window);
    void runLinkLost(TfrmChild* window);
    void runSaved(TfrmChild* window, const QString& path);
    void runSaveFailed(TfrmChild* window, const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmChild* makeRecordWindow();
    void onActivated(QMdiSubWindow* sub);
    void recordOff();
    bool mayClose(TfrmChild* window);
    bool saveUnsaved(TfrmChild* window);
    void holdSessionMark();
    void recordWindowDestroyed(QObject* window);
    void showHeaderOf(TfrmChild* window);
    void showActiveRecord(TfrmChild* window);
    void recordingFull();
    void sampleAdded(TfrmChild* window);
    void setTarget(TfrmChild* window);
    void journalFailed(const QString& reason);
    double now() const;
    QString chooseFile(FileDialog kind);
    QString fileFolder() const;
    bool saveWindow(TfrmChild* window, const QString& path);
    // saveWindow without boxes: false with the reason in *error.
    // `recordDate` is the date the file holds: the time of saving when 0.
    bool writeWindow(TfrmChild* window, const QString& path, QString* error, double recordDate = 0);
    // The saved run into the run history; a failure is added to *error as a warning.
    void addToHistory(TfrmChild* window, const QString& path, QString* error);
    // The inputs saved with a window: the page's while it shows that window, else its own.
    OperatorInputs inputsOf(TfrmChild* window) const;
    // Runs.
    void newRunWindow();
    void startRun();
    void recordInto(TfrmChild* window);
    void resumeRun();
    void finishRun();
    void linkLostWhileRecording();
    bool offerSalvage(TfrmChild* window, const QString& path);

    RecordWindowsContext m_context;
    RecordDocuments m_documents;
    ProcessValuesModel m_model;
    QPointer<OperatorInputPanel> m_panel;
    QPointer<QTableView> m_table;
    QList<TfrmChild*> m_windows;
    QHash<const RecordDocument*, TfrmChild*> m_windowOf;
    bool m_saving = false;
    bool m_closingAfterImport = false;
    bool m_sessionEnding = false;
    std::unique_ptr<QFile> m_sessionMark;
    FileChooser m_chooseFile;
    ChartAnalysisCommands* m_analysis = nullptr;
    JournalAsker m_askJournal;
    bool m_journalFailureShown = false;
    ProcessWatch m_watch;
    QPointer<TfrmChild> m_runWindow;
    QPointer<TfrmChild> m_interrupted;
    // The link was lost; the next decoded frame is the first since it came back.
    bool m_linkLost = false;
    // Since the last sample of the recording target: how long a gap was.
    QElapsedTimer m_sinceSample;
};
