#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "shell/process_window.h"
#include "shell/run_options.h"

struct ProcessJudgement;

// What raises an alarm during a run, and what an acknowledgement clears. No widgets: the
// main window shows the notices (a bar in the record window) and plays the sound.
//
// - processEnded: the station has left its run state and the process is over.
// - linkLostDuringRun: the link gave up, or the port went, while a process ran.
// - judge: the live judgement of the run being recorded; every judged figure that has left
//   its window for good (a peak or a heating rate above its maximum, ...) raises one alarm,
//   once per run.
// - leftReference: the run left the band around the reference run it follows; raised every
//   time it leaves it, switched with the figure alarm (both say the run left what it should
//   keep).
// Each alarm can be switched off in the run options; a switched-off alarm raises nothing.
// Raised notices stay until acknowledge(); the same alarm raised again while its notice is
// shown does not add a second notice, but sounds again.
class RunAlarms : public QObject
{
    Q_OBJECT
public:
    enum class Kind { ProcessEnded, LinkLost, FigureOutside, ReferenceLeft };
    struct Notice
    {
        Kind kind = Kind::ProcessEnded;
        ProcessFigure figure = ProcessFigure::Peak; // FigureOutside only
        bool operator==(const Notice& o) const
        {
            return kind == o.kind && (kind != Kind::FigureOutside || figure == o.figure);
        }
    };

    explicit RunAlarms(QObject* parent = nullptr);

    void setOptions(const RunOptions& options) { m_options = options; }
    const RunOptions& options() const { return m_options; }

    // A new run: its figures may raise their alarms again.
    void runStarted();
    void processEnded();
    void linkLostDuringRun();
    void judge(const ProcessJudgement& judgement);
    void leftReference();

    QList<Notice> notices() const { return m_notices; }
    bool hasNotices() const { return !m_notices.isEmpty(); }
    void acknowledge();

    // The notice in the interface language of the moment (the figure's name is given,
    // already translated, by the caller).
    static QString text(const Notice& notice, const QString& figureName = QString());

signals:
    // A notice was added (or raised again); `sound` says whether the alarm sounds.
    void raised(const RunAlarms::Notice& notice, bool sound);
    // The notices changed: one was added, or all were acknowledged.
    void noticesChanged();

private:
    void raise(const Notice& notice);

    RunOptions m_options;
    QList<Notice> m_notices;
    QList<ProcessFigure> m_figuresRaised; // this run
};
