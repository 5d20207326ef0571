/*
 * Builds, converts and serialises the run history's entries. RunEntry::of turns a parsed record
 * and its file bytes into an entry: it hashes the bytes, copies the header's texts and profile
 * values, computes the process figures and their judgement against the window, and keeps that
 * window as JSON beside the verdict. toJson and fromJson write and read the stored fields under
 * fixed keys, with absent figures as JSON null, and equality compares those JSON forms.
 * figureCelsius converts a Fahrenheit record's figures so charts can mix records.
 */
#include "history/run_entry.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include "records/figure_texts.h"
#include "records/process_figures.h"
#include "records/recording.h"

namespace {

// An absent value becomes JSON null rather than 0, so fromJson reads it back as absent.
QJsonValue optionalJson(std::optional<double> v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Only a JSON number gives a value; null, a missing key or a string gives nullopt.
std::optional<double> optionalOf(const QJsonValue& v)
{
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Milliseconds are kept so a date survives toJson and fromJson unchanged; there is no zone in the
// text, so the time is written and read as it stands.
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

} // namespace

std::optional<double> RunEntry::figureCelsius(ProcessFigure f) const
{
    const std::optional<double> v = figure(f);
    // Missing figures and figures of Celsius records are returned as they are.
    if (!v || celsius)
        return v;
    switch (figureKind(f)) {
    case FigureKind::Temperature:
        // An absolute temperature takes the offset: 482 °F gives (482 - 32) * 5 / 9 = 250 °C.
        return (*v - 32) * 5 / 9;
    case FigureKind::TemperatureDifference:
        // A difference has no offset, only the scale: a span of 18 °F is 10 °C.
        return *v * 5 / 9;
    case FigureKind::Time:
        // Times have no temperature unit and fall through unchanged.
        break;
    }
    return v;
}

QStringList RunEntry::outcomes()
{
    return {QStringLiteral("removed"), QStringLiteral("replaced"), QStringLiteral("reflowed"),
            QStringLiteral("scrapped"), QStringLiteral("aborted")};
}

QString RunEntry::hashOf(const QByteArray& fileBytes)
{
    // Lowercase hex of the SHA-256, 64 characters; the same bytes always give the same text, which
    // the catalogue's (station, hash) key relies on.
    return QString::fromLatin1(QCryptographicHash::hash(fileBytes, QCryptographicHash::Sha256).toHex());
}

QJsonObject RunEntry::windowJson(const ProcessWindow& window)
{
    QJsonObject o;
    o[QStringLiteral("liquidus")] = window.liquidus;
    o[QStringLiteral("soakLow")] = window.soakLow;
    o[QStringLiteral("soakHigh")] = window.soakHigh;
    o[QStringLiteral("rateWindow")] = window.rateWindow;
    // Only limits with a bound set are written, each under the figure's key; a side left open is
    // null.
    for (ProcessFigure f : kProcessFigures) {
        const FigureLimit& l = window.limit(f);
        if (!l.isSet())
            continue;
        QJsonObject lim;
        lim[QStringLiteral("min")] = optionalJson(l.min);
        lim[QStringLiteral("max")] = optionalJson(l.max);
        o[FigureTexts::key(f)] = lim;
    }
    return o;
}

RunEntry RunEntry::of(const Recording& record, const QString& filePath, const QByteArray& fileBytes,
                      const ProcessWindow& window, const RunTrace& trace)
{
    RunEntry e;
    const RecordHeader& h = record.header;
    e.filePath = filePath;
    // The hash is of the bytes passed in, not of the parsed record, so the caller must pass the
    // file as it lies on disk.
    e.contentHash = hashOf(fileBytes);
    e.recordedAt = OleDate::toDateTime(h.recordDate);
    e.operatorName = RecordHeader::text(h.operatorName);
    e.board = RecordHeader::text(h.boardName);
    e.component = RecordHeader::text(h.componentName);
    // Trimmed so a stray space from typing or scanning does not count as a different board or
    // component.
    e.serial = trace.serial.trimmed();
    e.reference = trace.reference.trimmed();
    e.outcome = trace.outcome;
    e.desoldering = h.desoldering != 0;
    // Only a header value of 1 means Celsius; any other value is taken as Fahrenheit by
    // figureCelsius.
    e.celsius = h.celsius == 1;
    e.sampleInterval = h.sampleInterval;
    e.sampleCount = int(record.samples.size());
    QJsonObject p;
    // The header's profile floats are widened to double for JSON, under the header's own names.
    const std::pair<const char*, float> floats[] = {{"T0", h.T0}, {"T1", h.T1}, {"T2", h.T2},
                                                    {"T3", h.T3}, {"TL", h.TL}, {"TB", h.TB},
                                                    {"S1", h.S1}, {"S2", h.S2}, {"S3", h.S3}};
    for (const auto& [name, value] : floats)
        p[QLatin1String(name)] = double(value);
    p[QStringLiteral("Flow")] = int(h.Flow);
    p[QStringLiteral("Orientation")] = int(h.Orientation);
    p[QStringLiteral("ShutterX")] = int(h.ShutterX);
    p[QStringLiteral("ShutterY")] = int(h.ShutterY);
    p[QStringLiteral("sensorIR")] = int(h.sensorIR);
    p[QStringLiteral("headline")] = RecordHeader::text(h.headline);
    e.profile = p;

    // The figures come from the samples and header against the window, and the judgement from
    // those figures; both use the same window that is stored below.
    const ProcessFigures f = ProcessFigures::of(record.samples, record.header, window);
    const ProcessJudgement j = ProcessJudgement::of(f, window);
    for (ProcessFigure fig : kProcessFigures)
        e.figures[size_t(fig)] = f.value(fig);
    e.window = windowJson(window);
    e.windowIndex = j.index;
    e.verdict = FigureTexts::verdictKey(j.verdict);
    return e;
}

QJsonObject RunEntry::toJson() const
{
    QJsonObject o;
    // An id of 0 (not stored yet) is left out; fromJson then reads a missing id as 0 again.
    if (id)
        o[QStringLiteral("id")] = double(id);
    o[QStringLiteral("station")] = station;
    o[QStringLiteral("file")] = filePath;
    o[QStringLiteral("sha256")] = contentHash;
    // An invalid date is written as null; fromJson reads that as an empty string, which parses to
    // an invalid date again.
    o[QStringLiteral("date")] = recordedAt.isValid() ? QJsonValue(recordedAt.toString(kDateFormat)) : QJsonValue();
    o[QStringLiteral("operator")] = operatorName;
    o[QStringLiteral("board")] = board;
    o[QStringLiteral("component")] = component;
    o[QStringLiteral("serial")] = serial;
    o[QStringLiteral("reference")] = reference;
    o[QStringLiteral("outcome")] = outcome;
    o[QStringLiteral("desoldering")] = desoldering;
    // fromJson takes anything but "F" as Celsius, so a missing unit reads back as Celsius.
    o[QStringLiteral("unit")] = celsius ? QStringLiteral("C") : QStringLiteral("F");
    o[QStringLiteral("sampleInterval")] = sampleInterval;
    o[QStringLiteral("samples")] = sampleCount;
    o[QStringLiteral("profile")] = profile;
    QJsonObject figs;
    for (ProcessFigure f : kProcessFigures)
        figs[FigureTexts::key(f)] = optionalJson(figure(f));
    o[QStringLiteral("figures")] = figs;
    o[QStringLiteral("window")] = window;
    o[QStringLiteral("processWindowIndex")] = optionalJson(windowIndex);
    o[QStringLiteral("verdict")] = verdict;
    return o;
}

RunEntry RunEntry::fromJson(const QJsonObject& o)
{
    RunEntry e;
    // JSON numbers are doubles, so ids are exact up to 2^53.
    e.id = qint64(o.value(QStringLiteral("id")).toDouble());
    e.station = o.value(QStringLiteral("station")).toString();
    e.filePath = o.value(QStringLiteral("file")).toString();
    e.contentHash = o.value(QStringLiteral("sha256")).toString();
    e.recordedAt = QDateTime::fromString(o.value(QStringLiteral("date")).toString(), kDateFormat);
    e.operatorName = o.value(QStringLiteral("operator")).toString();
    e.board = o.value(QStringLiteral("board")).toString();
    e.component = o.value(QStringLiteral("component")).toString();
    e.serial = o.value(QStringLiteral("serial")).toString();
    e.reference = o.value(QStringLiteral("reference")).toString();
    e.outcome = o.value(QStringLiteral("outcome")).toString();
    e.desoldering = o.value(QStringLiteral("desoldering")).toBool();
    e.celsius = o.value(QStringLiteral("unit")).toString() != QLatin1String("F");
    e.sampleInterval = o.value(QStringLiteral("sampleInterval")).toDouble();
    e.sampleCount = o.value(QStringLiteral("samples")).toInt();
    e.profile = o.value(QStringLiteral("profile")).toObject();
    const QJsonObject figs = o.value(QStringLiteral("figures")).toObject();
    for (ProcessFigure f : kProcessFigures)
        e.figures[size_t(f)] = optionalOf(figs.value(FigureTexts::key(f)));
    e.window = o.value(QStringLiteral("window")).toObject();
    e.windowIndex = optionalOf(o.value(QStringLiteral("processWindowIndex")));
    e.verdict = o.value(QStringLiteral("verdict")).toString();
    return e;
}

bool RunEntry::operator==(const RunEntry& o) const
{
    // Equality goes through toJson, so heatCycle, which toJson does not write, takes no part.
    return toJson() == o.toJson();
}
