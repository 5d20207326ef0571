#pragma once

#include <QDateTime>
#include <QString>

#include "link/station_status.h"

class Recording;

// Follows the station's status frames and says when a process starts and when it is over.
// A process runs while the run pair of ControlFlags reads 1, 0; it is over once the station
// has left that state and its cooling fan (StateFlags bit 7) has stopped, so a station that
// drops the run bits before it has finished cooling is still followed until it has.
class ProcessWatch
{
public:
    enum class Change { None, Started, Ended };

    Change update(const StationStatus& status);
    // A process was seen running and is not over yet.
    bool inProcess() const { return m_inProcess; }
    // The link was lost: what the station does now is unknown until its next frame.
    void forget() { m_inProcess = false; }

    static bool cooling(const StationStatus& status) { return status.fanOn(); }

private:
    bool m_inProcess = false;
};

// The rules of a run's automatic file name and of the gap a lost link leaves in a run.
namespace RunRules {

// "2026-12-13 07-12-05 MB-2000 U7.sld": date and time, then board and component when given,
// every character a file name cannot hold (on any system the files may be copied to)
// replaced by "_".
QString autoRecordName(const QDateTime& when, const QString& board, const QString& component);
// The date and time a record holds (days since 1899-12-30); `fallback` when it has none.
QDateTime recordStart(double recordDate, const QDateTime& fallback);
// A name part made safe for a file name; blanks at its ends and a trailing dot go.
QString fileNamePart(const QString& text);
// `name` in `folder`, or with " (2)", " (3)", ... before its suffix when a file (or a link,
// even a dangling one) of that name is already there: nothing is ever overwritten.
QString freeRecordPath(const QString& folder, const QString& name);

// How many samples a gap of `gapMs` since the last sample stands for, so that the first
// sample after it (one interval after recording resumed) keeps the times going on.
int gapSamples(qint64 gapMs, float samplingInterval);
// Appends `count` samples that repeat the last one, marked stale (no frame came in), with
// times going on; never beyond a full record. Returns how many were appended.
int fillGap(Recording& record, int count, float samplingInterval);

} // namespace RunRules
