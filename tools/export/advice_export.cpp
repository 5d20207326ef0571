// tamsel-export advise and predict: the model of station and board learnt from record
// files, what it expects of a run with other profile values, and the profile it advises.

#include <cmath>

#include <QFile>
#include <QTextStream>

#include "advice/profile_advice.h"
#include "export_args.h"
#include "export_text.h"
#include "figures_export.h"
#include "records/figure_texts.h"
#include "records/record_file.h"
#include "records/stale_samples.h"

namespace {

// Formats with fixed decimals; NaN and infinities become the JSON literal null, since JSON has no
// way to write them.
QString number(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    return QString::number(v, 'f', decimals);
}

// An empty optional, like a non-finite value, becomes null.
QString optionalNumber(std::optional<double> v, int decimals)
{
    return v ? number(*v, decimals) : QStringLiteral("null");
}

// "T1,S1" -> those values; false with the wrong name.
bool valueList(const QString& text, QList<ProfileValue>* out, QString* wrong)
{
    // Splits on commas, skipping empty parts, and looks each part up trimmed and upper-cased, so
    // "t1, s1" names T1 and S1. An empty text gives true with nothing added. On an unknown name,
    // the values found before it stay in out.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        ProfileValue v;
        if (!AdviceProfile::fromName(part.trimmed().toUpper(), &v)) {
            *wrong = part;
            return false;
        }
        out->append(v);
    }
    return true;
}

// "T1=150,S1=60" -> the values named; false with the part that is wrong.
bool valueAssignments(const QString& text, QList<QPair<ProfileValue, double>>* out, QString* wrong)
{
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        ProfileValue v;
        bool ok = false;
        // A part needs an '=' after at least one character, so "=5" and "T3" are refused. !(value
        // >= 0) also refuses NaN, and values above 65535 are refused: "T3=10" passes, while
        // "T3=-1" or "T3=70000" comes back in wrong.
        const double value = eq > 0 ? part.mid(eq + 1).trimmed().toDouble(&ok) : 0.0;
        if (eq <= 0 || !AdviceProfile::fromName(part.left(eq).trimmed().toUpper(), &v) || !ok || !(value >= 0)
            || value > 65535) {
            *wrong = part;
            return false;
        }
        out->append({v, value});
    }
    return true;
}

// Writes the command and the reason to stderr and gives the usage-error exit status for the caller
// to return.
int usageError(const QString& command, const QString& why)
{
    QTextStream(stderr) << "tamsel-export " << command << ": " << why << "\n";
    return ExportUsageError;
}

// Reads the record files (with their stale marks) and fits one model to them.
bool fitFiles(const QString& command, const QStringList& files, QList<FitRun>* runs, BoardFit* fit)
{
    QTextStream err(stderr);
    // Stops at the first file that cannot be loaded and names it. Each loaded record has its stale
    // samples marked before it joins runs, in the order the files were given.
    for (const QString& file : files) {
        Recording record;
        if (!LoadRecord(record, file)) {
            err << "tamsel-export " << command << ": " << file << ": " << recordFileErrorText()
                << " (missing, unreadable, or shorter than its header and counts say)\n";
            return false;
        }
        StaleSamples::apply(file, record.samples);
        runs->append({record.header, record.samples});
    }
    *fit = BoardFit::fit(*runs);
    if (!fit->ok()) {
        err << "tamsel-export " << command << ": ";
        // runs were appended in the order of files, so refusedRun indexes files too; only a
        // non-negative index names a file.
        if (fit->refusedRun >= 0)
            err << files[fit->refusedRun] << ": ";
        err << "no model can be learnt: " << fit->refusalText(Language::English) << "\n";
        return false;
    }
    return true;
}

bool readWindow(const QString& command, const ExportArgs& args, ProcessWindow* window)
{
    *window = exportProcessWindow(args.value(QStringLiteral("--window")));
    if (const QString problem = ProfileAdvice::windowProblem(*window, Language::English); !problem.isEmpty()) {
        QTextStream(stderr) << "tamsel-export " << command << ": the process window cannot be used: " << problem
                            << "\n";
        return false;
    }
    return true;
}

QString modelJson(const BoardFit& fit, int runs)
{
    const BoardModel& m = fit.model;
    // Each single-argument arg fills the lowest placeholder left, and the eight-string arg fills
    // %4 to %11 in one pass, so the calls must stay in this order to line up with %1 to %12.
    return QStringLiteral("{\"unit\": \"%1\", \"runs\": %2, \"samples\": %3, \"deadTime\": %4, \"lag\": %5, "
                          "\"maxRate\": %6, \"coolingLag\": %7, \"boardLag\": %8, \"boardShare\": %9, "
                          "\"boardOffset\": %10, \"bottomRate\": %11, \"boardResidual\": %12}")
        .arg(m.celsius ? QStringLiteral("C") : QStringLiteral("F"))
        .arg(runs)
        .arg(fit.samplesUsed)
        .arg(number(m.deadTime, 2), number(m.lag, 2), number(m.maxRate, 3), number(m.coolingLag, 1),
             number(m.boardLag, 1), number(m.boardShare, 3), number(m.boardOffset, 2), number(m.bottomRate, 3))
        .arg(number(fit.boardResidual, 2));
}

QString profileJson(const AdviceProfile& p)
{
    QStringList parts;
    // One key per value, in kProfileValues order, each written with no decimals.
    for (ProfileValue v : kProfileValues)
        parts << jsonString(AdviceProfile::name(v)) + QStringLiteral(": ") + number(p[v], 0);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The figures object of `record --json`, for a predicted run.
QString predictionFigures(const Prediction& p, const ProcessWindow& window)
{
    // The prediction is wrapped in a Recording so the same figuresJson used for recorded runs can
    // describe it.
    Recording r;
    r.header = p.header;
    r.samples = p.samples;
    QString f = figuresJson(r, window);
    // Each newline gains two spaces, so the nested object's lines are indented under its key.
    f.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    return f;
}

// tamsel-export advise RUN.sld [MORE.sld ...] [--window FILE.ini] [--keep T1,S1,...]
//   [--max-change T3=10,...] --json
int advise(const ExportArgs& args)
{
    const QString command = QStringLiteral("advise");
    AdviceLimits limits;
    QString wrong;
    QList<ProfileValue> kept;
    // An empty --keep text is accepted by valueList with no values kept.
    if (!valueList(args.value(QStringLiteral("--keep")), &kept, &wrong))
        return usageError(command, QStringLiteral("--keep names T1, S1, T2, S2, T3, S3 or TB, not \"%1\"").arg(wrong));
    // kept and maxChange are indexed by the value's position, converted with size_t.
    for (ProfileValue v : kept)
        limits.kept[size_t(v)] = true;
    QList<QPair<ProfileValue, double>> changes;
    if (!valueAssignments(args.value(QStringLiteral("--max-change")), &changes, &wrong))
        return usageError(command,
                          QStringLiteral("--max-change takes VALUE=N pairs such as T3=10, not \"%1\"").arg(wrong));
    for (const auto& c : changes)
        limits.maxChange[size_t(c.first)] = c.second;

    ProcessWindow window;
    // The window is checked before any record file is read, so a bad window fails without loading
    // runs.
    if (!readWindow(command, args, &window))
        return ExportFileProblem;
    QList<FitRun> runs;
    BoardFit fit;
    if (!fitFiles(command, args.positional, &runs, &fit))
        return ExportFileProblem;
    // The advice is for the next run of the last one given.
    const ProfileAdvice a = ProfileAdvice::search(fit.model, runs.last().header, fit.starts.last(), window, limits);

    // The JSON object is written piece by piece; UTF-8 is set so the Chinese advice text comes out
    // intact.
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "{\n  \"model\": " << modelJson(fit, runs.size()) << ",\n";
    out << "  \"residual\": " << number(fit.residual, 2) << ",\n";
    // current and suggested share one shape of profile, figures and index; only suggested adds
    // whether anything changed and the advice in both languages.
    out << "  \"current\": {\n    \"profile\": " << profileJson(a.current.profile)
        << ",\n    \"figures\": " << predictionFigures(a.current, window)
        << ",\n    \"index\": " << optionalNumber(a.current.index(), 1) << "\n  },\n";
    out << "  \"suggested\": {\n    \"profile\": " << profileJson(a.suggested.profile)
        << ",\n    \"figures\": " << predictionFigures(a.suggested, window)
        << ",\n    \"index\": " << optionalNumber(a.suggested.index(), 1)
        << ",\n    \"changed\": " << (a.changed ? "true" : "false")
        << ",\n    \"advice\": " << jsonString(a.text(Language::English))
        << ",\n    \"adviceZh\": " << jsonString(a.text(Language::Chinese)) << "\n  }\n}\n";
    return ExportOk;
}

// tamsel-export predict RUN.sld --profile T1=..,S1=..,... [--window FILE.ini] --json
int predict(const ExportArgs& args)
{
    const QString command = QStringLiteral("predict");
    QList<QPair<ProfileValue, double>> values;
    QString wrong;
    // At least one pair is required, so a --profile that is empty or holds only commas is a usage
    // error.
    if (!valueAssignments(args.value(QStringLiteral("--profile")), &values, &wrong) || values.isEmpty())
        return usageError(command,
                          QStringLiteral("--profile takes VALUE=N pairs such as T3=235,S2=40, not \"%1\"").arg(wrong));
    ProcessWindow window;
    if (!readWindow(command, args, &window))
        return ExportFileProblem;
    QList<FitRun> runs;
    BoardFit fit;
    if (!fitFiles(command, args.positional, &runs, &fit))
        return ExportFileProblem;
    // The profile starts from the last run's own values and only the named ones are replaced, so
    // T3=235 alone keeps the rest as recorded.
    AdviceProfile profile = AdviceProfile::of(runs.last().header);
    for (const auto& v : values)
        profile[v.first] = v.second;
    // The prediction starts from the last run's header and from the start the fit found for that
    // run.
    const Prediction p = Prediction::of(fit.model, runs.last().header, fit.starts.last(), profile, window);

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "{\n  \"model\": " << modelJson(fit, runs.size()) << ",\n";
    out << "  \"residual\": " << number(fit.residual, 2) << ",\n";
    out << "  \"profile\": " << profileJson(profile) << ",\n";
    out << "  \"figures\": " << predictionFigures(p, window) << ",\n";
    out << "  \"index\": " << optionalNumber(p.index(), 1) << ",\n";
    // The curve from the start of the heating: time, Tc, Tb.
    out << "  \"curve\": [";
    // Each sample is written as [time, Tc, Tb] with 2, 1 and 1 decimals, with a comma before every
    // sample but the first.
    for (int i = 0; i < p.samples.size(); ++i) {
        const RecordSample& s = p.samples[i];
        out << (i ? ", " : "") << "[" << number(s.time, 2) << ", " << number(s.tc, 1) << ", " << number(s.tb, 1) << "]";
    }
    out << "]\n}\n";
    return ExportOk;
}

} // namespace

ExportCommand adviseCommand()
{
    // Describes advise for the command table: --json as its only format, the options with their
    // value placeholders, the file placeholder, the usage line and advise as the handler.
    return {QStringLiteral("advise"),
            {{QStringLiteral("--json")}},
            {{QStringLiteral("--window"), QStringLiteral("FILE.ini")},
             {QStringLiteral("--keep"), QStringLiteral("T1,S1,...")},
             {QStringLiteral("--max-change"), QStringLiteral("T3=10,...")}},
            {QStringLiteral("RUN.sld")},
            true,
            {QStringLiteral("advise RUN.sld [MORE.sld ...] [--window FILE.ini] [--keep T1,S1,...] "
                            "[--max-change T3=10,...] --json")},
            advise};
}

ExportCommand predictCommand()
{
    // --profile is listed among the options, yet predict returns a usage error when it names no
    // values.
    return {QStringLiteral("predict"),
            {{QStringLiteral("--json")}},
            {{QStringLiteral("--profile"), QStringLiteral("T1=..,S1=..,...")},
             {QStringLiteral("--window"), QStringLiteral("FILE.ini")}},
            {QStringLiteral("RUN.sld")},
            false,
            {QStringLiteral("predict RUN.sld --profile T1=..,S1=..,... [--window FILE.ini] --json")},
            predict};
}
