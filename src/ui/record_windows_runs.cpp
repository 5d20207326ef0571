// Runs: every process the station runs is recorded, no recording is emptied without the
// operator asking, a run survives a lost link, and each run saves itself when it ends.

#include <utility>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include "link/station_link.h"
#include "shell/ini_file.h"
#include "shell/settings.h"
#include "shell/station_session.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/translated_message_box.h"

namespace {

// The second status-bar panel once Record is on: "recording..." only while samples come in.
// With the station not answering (the link gave up or the adapter is gone) nothing is
// recorded until it answers again, and the panel says so.
QString recordOnText(bool linkLost)
{
    return linkLost ? RecordWindows::tr("Record on: waiting for the station") : QStringLiteral("recording...");
}

// The time since the last sample (`since`) kept in the run as samples marked stale (no frame
// came), so that the times go on and the figures leave the gap out; the gap then reaches up
// to now. True when samples were added.
bool fillLinkGap(RecordDocument& document, QElapsedTimer& since, float interval)
{
    const bool added =
        since.isValid() && document.fillGap(RunRules::gapSamples(since.elapsed(), interval), interval) > 0;
    if (since.isValid())
        since.restart();
    return added;
}

} // namespace

RunOptions RecordWindows::runOptions() const
{
    if (m_context.settingsFile.isEmpty())
        return RunOptions();
    return RunOptions::read(IniFile(m_context.settingsFile));
}

QString RecordWindows::autoSaveFolder() const
{
    QString path;
    if (!m_context.settingsFile.isEmpty())
        path = Settings(m_context.settingsFile).savePath().trimmed();
    if (path.isEmpty())
        return fileFolder();
    // A relative save path counts from the program folder, the file folder's parent.
    return QDir::cleanPath(QDir(fileFolder() + QStringLiteral("/..")).absoluteFilePath(path));
}

bool RecordWindows::beginRun(bool /*recordingOn*/)
{
    if (!recordingTarget()) {
        if (!runOptions().recordEveryRun)
            return true; // nothing to record into, as the operator chose
        newRunWindow();
    }
    // A new process: a run the link cut off is over; it stays as it is.
    if (m_interrupted == recordingTarget())
        m_interrupted = nullptr;
    startRun();
    m_runWindow = recordingTarget();
    return true;
}

void RecordWindows::newRunWindow()
{
    // The operator's inputs (board, component, ...) go on with the next run: typed before
    // Begin, they name the run that Begin starts.
    const OperatorInputs inputs = m_panel ? m_panel->inputs() : OperatorInputs();
    if (TfrmChild* w = newRecord()) {
        w->document().setOperatorInputs(inputs);
        showHeaderOf(w);
    }
}

void RecordWindows::startRun()
{
    TfrmCommActions& a = *m_context.actions;
    if (recordingTarget() && !recordingTarget()->document().recording().samples.isEmpty()) {
        // The samples stay with their run, and so do the dots set on them; the next run gets
        // a window of its own, which becomes the recording target.
        TfrmChild* done = recordingTarget();
        setTarget(nullptr);
        if (m_runWindow == done)
            m_runWindow = nullptr;
        done->document().setNewRecord(false);
        if (runOptions().saveEveryRun && done->document().hasUnsavedSamples())
            autoSave(done);
        newRunWindow();
    }
    if (!recordingTarget()) {
        a.actnRecord->setChecked(false);
        return;
    }
    recordInto(recordingTarget());
}

void RecordWindows::recordInto(TfrmChild* w)
{
    TfrmCommActions& a = *m_context.actions;
    StationLink& link = *m_context.link;
    if (!m_context.session->recording())
        a.actnRecord->setChecked(true);
    // A run is dated by its start; its automatic save keeps that date and is named after it.
    w->document().startRecording(link.statusImage(), m_context.session->samplingInterval(), now());
    w->document().startJournal();
    if (activeRecordWindow() == w)
        m_model.clear();
    link.recordingSwitchedOn();
    m_sinceSample.invalidate();
    // Record switched on during a process: that process is this run.
    m_runWindow = m_watch.inProcess() ? w : nullptr;
    emit statusTextChanged(recordOnText(m_linkLost));
    drawChart(w);
    updateActionStates();
    emit runStarted(w);
}

void RecordWindows::resumeRun()
{
    TfrmChild* w = m_interrupted;
    m_interrupted = nullptr;
    if (!w || w != recordingTarget())
        return;
    TfrmCommActions& a = *m_context.actions;
    StationLink& link = *m_context.link;
    // The time the link was away stays in the run; should the link be lost again before the
    // next sample, the next gap counts from here, not twice from the last real sample.
    RecordDocument& d = w->document();
    fillLinkGap(d, m_sinceSample, m_context.session->samplingInterval());
    if (d.journalPath().isEmpty())
        d.startJournal();
    else
        d.journalChanges();
    if (activeRecordWindow() == w)
        m_model.fill(d.recording().samples);
    if (!m_context.session->recording())
        a.actnRecord->setChecked(true);
    link.recordingSwitchedOn();
    m_runWindow = w;
    emit statusTextChanged(recordOnText(m_linkLost));
    drawChart(w);
    updateActionStates();
    if (d.recording().isFull())
        recordingFull();
}

void RecordWindows::stationStatus(const StationStatus& status)
{
    const bool linkBack = std::exchange(m_linkLost, false);
    // Record was switched on while the station was not answering: now samples come in (the
    // link catches up on the ones it could not take, marked stale, so the times go on).
    TfrmChild* target = recordingTarget();
    if (linkBack && target && m_context.session->recording())
        emit statusTextChanged(recordOnText(false));
    switch (m_watch.update(status)) {
    case ProcessWatch::Change::Started:
        if (m_interrupted && m_interrupted == target) {
            // The link came back during the run.
            resumeRun();
        } else if (target && m_context.session->recording()) {
            m_runWindow = target;
        } else if (runOptions().recordEveryRun) {
            // Started at the station itself: recorded as Begin would have.
            if (!target)
                newRunWindow();
            startRun();
            m_runWindow = recordingTarget();
        }
        break;
    case ProcessWatch::Change::Ended:
        if (m_runWindow)
            finishRun();
        break;
    case ProcessWatch::Change::None:
        // Back after the process ended while the link was away: that run is over too.
        if (linkBack && !m_watch.inProcess() && !ProcessWatch::cooling(status) && (m_interrupted || m_runWindow))
            finishRun();
        break;
    }
}

void RecordWindows::finishRun()
{
    TfrmChild* w = m_runWindow ? m_runWindow.data() : m_interrupted.data();
    m_runWindow = nullptr;
    m_interrupted = nullptr;
    if (!w)
        return;
    if (w == recordingTarget() && m_context.session->recording())
        recordOff();
    emit runEnded(w);
    if (runOptions().saveEveryRun && w->document().hasUnsavedSamples() && !autoSave(w).isEmpty()
        && w == recordingTarget()) {
        // Saved: as after Save, the next run makes a window of its own.
        setTarget(nullptr);
    }
    updateActionStates();
}

void RecordWindows::linkLostWhileRecording()
{
    TfrmChild* w = recordingTarget();
    if (!w)
        return;
    recordOff();
    // The run stays the recording target: Record, or the link coming back during the run,
    // goes on with it.
    m_interrupted = w;
    m_runWindow = w;
    emit runLinkLost(w);
    if (runOptions().saveEveryRun && w->document().hasUnsavedSamples())
        autoSave(w);
}

QString RecordWindows::autoSave(TfrmChild* w)
{
    // A window that has a file already (an earlier automatic save of the same run, or Save
    // as) is saved into it; otherwise a new name that takes no other file's place.
    QString path = w->document().fileName();
    QString error;
    const double started = w->document().recording().header.recordDate;
    if (path.isEmpty()) {
        const QString folder = autoSaveFolder();
        const OperatorInputs in = inputsOf(w);
        if (!QDir().mkpath(folder))
            error = tr("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
        else
            path = RunRules::freeRecordPath(
                folder, RunRules::autoRecordName(RunRules::recordStart(started, QDateTime::currentDateTime()),
                                                 in.boardName, in.componentName));
    }
    const bool ok = error.isEmpty() && writeWindow(w, path, &error, started);
    if (ok) {
        w->document().setSavedOrLoaded(true);
        emit statusTextChanged(tr("Run saved to %1").arg(QDir::toNativeSeparators(path)));
        emit runSaved(w, path);
        if (!error.isEmpty())
            QTimer::singleShot(0, this,
                               [this, error] { TranslatedMessageBox::warning(m_context.dialogParent, error); });
        return path;
    }
    emit statusTextChanged(tr("The run could not be saved"));
    emit runSaveFailed(w, error);
    // Told once the frame or tick that ended the run has been handled.
    QTimer::singleShot(0, this, [this, error] {
        TranslatedMessageBox::error(m_context.dialogParent,
                                    tr("The run could not be saved by itself: %1\nIt stays in its window and is kept "
                                       "safe; save it with Save as.")
                                        .arg(error));
    });
    return QString();
}
