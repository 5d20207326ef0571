/*
 * ProcessWatch::update turns each status frame into a start, an end or no change, and keeps one
 * flag between frames. The RunRules functions build a record's automatic file name, find a path
 * where it overwrites nothing, and pad the samples that a lost link left out.
 */
#include "records/run_rules.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>

#include "records/record_header.h"
#include "records/recording.h"

ProcessWatch::Change ProcessWatch::update(const StationStatus& status)
{
    if (status.isRunning()) {
        if (m_inProcess)
            return Change::None;
        m_inProcess = true;
        return Change::Started;
    }
    // Not running but still cooling keeps the process open; when no process was seen, nothing
    // ends.
    if (m_inProcess && !cooling(status)) {
        m_inProcess = false;
        return Change::Ended;
    }
    return Change::None;
}

namespace RunRules {

QString fileNamePart(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Reserved on Windows, the path separators, and control characters.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("<>:\"/\\|?*").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Windows drops dots and blanks at the end of a name.
    out = out.trimmed();
    // Dots and blanks may alternate: "U7. ." loses its last three characters and becomes "U7".
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

QString autoRecordName(const QDateTime& when, const QString& board, const QString& component)
{
    QString name = when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    for (const QString& part : {board, component}) {
        const QString safe = fileNamePart(part);
        // A part that cleans down to nothing adds no blank, so an empty board gives no double
        // space.
        if (!safe.isEmpty())
            name += QLatin1Char(' ') + safe;
    }
    return name + QStringLiteral(".sld");
}

QDateTime recordStart(double recordDate, const QDateTime& fallback)
{
    // A date of zero or below is taken as none, as is one OleDate cannot convert.
    const QDateTime when = recordDate > 0 ? OleDate::toDateTime(recordDate) : QDateTime();
    return when.isValid() ? when : fallback;
}

QString freeRecordPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = name;
    // "run.sld" is tried, then "run (2).sld", "run (3).sld" and so on; the base name runs up to
    // the last dot, so "a.b.sld" goes to "a.b (2).sld". The loop ends only when a name is free.
    for (int n = 2;; ++n) {
        const QFileInfo taken(dir.filePath(candidate));
        // exists() follows a link and reports a dangling one as missing; isSymLink() still sees
        // it.
        if (!taken.exists() && !taken.isSymLink())
            return dir.filePath(candidate);
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    }
}

int gapSamples(qint64 gapMs, float samplingInterval)
{
    const double intervalMs = double(samplingInterval) * 1000.0;
    // The negated test also rejects a NaN interval.
    if (gapMs <= 0 || !(intervalMs > 0))
        return 0;
    // Rounded to the nearest count: a gap of 2600 ms at 0.5 s gives 5.2, so 5. The cap keeps the
    // conversion to int in range.
    const double n = std::floor(double(gapMs) / intervalMs + 0.5);
    return n > Recording::MaxSamples ? Recording::MaxSamples : int(n);
}

int fillGap(Recording& record, int count, float samplingInterval)
{
    // With no sample there is nothing to repeat.
    if (record.samples.isEmpty())
        return 0;
    int added = 0;
    while (added < count && !record.isFull()) {
        RecordSample s = record.samples.last();
        // The time follows from the index: the sample appended at index 10 with a 0.5 s interval
        // gets 5.0 s.
        s.time = static_cast<float>(record.samples.size() * static_cast<double>(samplingInterval));
        s.dT = 0;
        s.stale = true;
        record.samples.append(s);
        ++added;
    }
    return added;
}

} // namespace RunRules
