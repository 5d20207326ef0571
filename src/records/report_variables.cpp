/*
 * Answers the variables of a report template for one record. A fixed table maps each name to a
 * function that reads the record header, the record's analysis dots sorted by time, or the chart
 * style. A name the table lacks falls through to the figure variables that reportFigures computes
 * beforehand from the process window in the settings file. reportText then turns any answer into
 * the text put in the template, so numbers from 32-bit fields print as those fields read and
 * damaged values print empty.
 */
#include "records/report_variables.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "profiles/profile_values.h"
#include "shell/ini_file.h"
#include "shell/process_window.h"
#include "records/figure_texts.h"
#include "records/record_header.h"
#include "records/round_even.h"

namespace {

using Answer = std::optional<QVariant>;
using Lookup = Answer (*)(const ReportSource&);

Language language(const ReportSource& s)
{
    return s.style.language;
}

// Widened to double; reportText sees that the value survives a round trip through float and prints
// it in float's shortest form.
QVariant number(float v)
{
    return QVariant(double(v));
}

QVariant text(const QByteArray& field)
{
    return QVariant(RecordHeader::text(field));
}

// The shutter texts of the report, with blanks around the "*" (the table's have none).
Answer shutter(uint8_t index)
{
    // Index 0 to 8 runs from 2.0 to 6.0 in steps of 0.5; index 3, for instance, gives "3.5 *
    // 10mm".
    static const char* const texts[] = {"2.0 * 10mm", "2.5 * 10mm", "3.0 * 10mm", "3.5 * 10mm", "4.0 * 10mm",
                                        "4.5 * 10mm", "5.0 * 10mm", "5.5 * 10mm", "6.0 * 10mm"};
    // No answer for an index the table lacks, so the template's [u3] or [u4] stays as written.
    if (index > 8)
        return std::nullopt;
    return QVariant(QString::fromLatin1(texts[index]));
}

// Dot k (1 to 4) by ascending time: its value, or an empty text when the record has fewer.
template <typename Field> Answer dot(const ReportSource& s, int k, Field field)
{
    // The dots are copied and sorted again on each call.
    const QList<AnalysisDot> dots = reportDots(s.record);
    // An empty text rather than no answer, so a missing dot leaves a blank: with two dots, [c3]
    // becomes empty.
    if (k > dots.size())
        return QVariant(QString());
    // k counts from 1, the list from 0.
    return field(dots[k - 1]);
}

QVariant dotTime(const AnalysisDot& d)
{
    if (!std::isfinite(d.time))
        return number(d.time); // printed empty, as any other value of a damaged file
    // A whole number, so reportText prints it through toString without decimals.
    return QVariant(qint64(roundEven(d.time)));
}

QVariant dotTc(const AnalysisDot& d)
{
    return number(d.tc);
}

QVariant dotTb(const AnalysisDot& d)
{
    return number(d.tb);
}

// One row of the table: the name as written between brackets in a template, and the function that
// answers it from the source.
struct Variable
{
    const char* name;
    Lookup answer;
};

// Every variable a template can use. A new one is one more row here.
const Variable kVariables[] = {
    {"getheadline", [](const ReportSource& s) -> Answer { return text(s.record.header.headline); }},
    {"p1", [](const ReportSource& s) -> Answer { return QVariant(OleDate::toDateTime(s.record.header.recordDate)); }},
    {"p2",
     [](const ReportSource& s) -> Answer { return QVariant(typeText(s.record.header.desoldering == 1, language(s))); }},
    {"p3", [](const ReportSource& s) -> Answer { return text(s.record.header.operatorName); }},
    {"p4", [](const ReportSource& s) -> Answer { return text(s.record.header.boardName); }},
    {"p5", [](const ReportSource& s) -> Answer { return text(s.record.header.componentName); }},
    {"u2",
     [](const ReportSource& s) -> Answer {
         // Only orientations 0 to 3 have a text; any other value leaves [u2] as written.
         if (s.record.header.Orientation > 3)
             return std::nullopt;
         return QVariant(orientationText(s.record.header.Orientation, language(s)));
     }},
    {"u3", [](const ReportSource& s) -> Answer { return shutter(s.record.header.ShutterX); }},
    {"u4", [](const ReportSource& s) -> Answer { return shutter(s.record.header.ShutterY); }},
    {"pp1", [](const ReportSource& s) -> Answer { return number(s.record.header.T0); }},
    {"pp2", [](const ReportSource& s) -> Answer { return number(s.record.header.TB); }},
    {"pp3", [](const ReportSource& s) -> Answer { return number(s.record.header.T1); }},
    {"pp4", [](const ReportSource& s) -> Answer { return number(s.record.header.S1); }},
    {"pp5", [](const ReportSource& s) -> Answer { return number(s.record.header.T2); }},
    {"pp6", [](const ReportSource& s) -> Answer { return number(s.record.header.TL); }},
    {"pp7", [](const ReportSource& s) -> Answer { return number(s.record.header.S2); }},
    {"pp8", [](const ReportSource& s) -> Answer { return number(s.record.header.T3); }},
    {"pp9", [](const ReportSource& s) -> Answer { return number(s.record.header.S3); }},
    {"pp10",
     [](const ReportSource& s) -> Answer { return QVariant(sensorText(s.record.header.sensorIR == 1, language(s))); }},
    {"c1", [](const ReportSource& s) { return dot(s, 1, dotTime); }},
    {"c2", [](const ReportSource& s) { return dot(s, 2, dotTime); }},
    {"c3", [](const ReportSource& s) { return dot(s, 3, dotTime); }},
    {"c4", [](const ReportSource& s) { return dot(s, 4, dotTime); }},
    {"v1", [](const ReportSource& s) { return dot(s, 1, dotTc); }},
    {"v2", [](const ReportSource& s) { return dot(s, 2, dotTc); }},
    {"v3", [](const ReportSource& s) { return dot(s, 3, dotTc); }},
    {"v4", [](const ReportSource& s) { return dot(s, 4, dotTc); }},
    {"tb1", [](const ReportSource& s) { return dot(s, 1, dotTb); }},
    {"tb2", [](const ReportSource& s) { return dot(s, 2, dotTb); }},
    {"tb3", [](const ReportSource& s) { return dot(s, 3, dotTb); }},
    {"tb4", [](const ReportSource& s) { return dot(s, 4, dotTb); }},
    {"GetFilename", [](const ReportSource& s) -> Answer { return QVariant(s.record.fileName); }},
    {"danwei", [](const ReportSource& s) -> Answer { return QVariant(s.style.unitText(s.record.isCelsius())); }},
};

} // namespace

// The table is searched first, so a figure variable with the same name as a row is never reached.
// Names compare case-sensitively: [GetFilename] is answered, [getfilename] is not.
std::optional<QVariant> ReportVariable(const QString& name, const ReportSource& source)
{
    for (const Variable& v : kVariables)
        if (name == QLatin1String(v.name))
            return v.answer(source);
    if (const auto it = source.figures.constFind(name); it != source.figures.constEnd())
        return QVariant(*it);
    return std::nullopt;
}

QMap<QString, QString> reportFigures(const Recording& record, const QString& settingsFile, const ChartStyle& style)
{
    // A settings file that cannot be read is left to ProcessWindow::read and the problem() check
    // below.
    ProcessWindow window = ProcessWindow::read(IniFile(settingsFile));
    // A window that cannot be used would judge every run wrongly; the defaults stand in, as
    // on the figures page.
    if (!window.problem(Language::English).isEmpty())
        window = ProcessWindow();
    // The unit text follows the record's own scale, not the one the program shows.
    return figureVariables(record, window, style.language, style.unitText(record.isCelsius()));
}

QStringList reportVariableNames()
{
    // Only the table's names, in table order; figure variable names are not included.
    QStringList names;
    for (const Variable& v : kVariables)
        names << QLatin1String(v.name);
    return names;
}

// Non-finite doubles become empty text; dotTime relies on this for damaged times.
QString reportText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QString();
        // Values that came from 32-bit fields print as those fields read (12.1, not
        // 12.1000003814697).
        char buf[32];
        // A float field of 12.1 arrives as 12.100000381469727; converted back it equals the
        // double, so the float form "12.1" is written. A double such as 0.1 that is not a float's
        // value is written in the shortest fixed form of the double.
        const auto f = static_cast<float>(d);
        const auto res = double(f) == d ? std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed)
                                        : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        // When the fixed form does not fit the 32-character buffer, the shortest general form,
        // with an exponent, is used.
        if (res.ec != std::errc())
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        return QString::fromLatin1(buf, int(res.ptr - buf));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A fixed format, whatever the interface language; an invalid date prints empty.
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    }
    default:
        // Strings and integers, the other answers the table gives, go through QVariant's own
        // conversion.
        return value.toString();
    }
}

QList<AnalysisDot> reportDots(const Recording& record)
{
    QList<AnalysisDot> dots = record.dots;
    // A stable sort, so dots with equal times keep the order they have in the record.
    std::stable_sort(dots.begin(), dots.end(),
                     [](const AnalysisDot& a, const AnalysisDot& b) { return a.time < b.time; });
    return dots;
}
