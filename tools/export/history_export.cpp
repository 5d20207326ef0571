/*
 * Runs three run-history commands. catalog adds record files to the history, history lists the
 * runs a filter selects as CSV or JSON, and spc computes control-chart statistics of one process
 * figure over the filtered runs. Each command builds a HistoryConfig for the program paths,
 * history settings and process window, then opens a RunCatalog through it, on a server or a local
 * file. history and spc first turn the shared filter options into a RunFilter with filterOf, so a
 * bad date or limit is reported as a usage error before any catalog is opened. The builders at the
 * end tie each command name to its formats, options, usage lines and run function.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "export_args.h"
#include "history/run_history.h"
#include "history/history_charts.h"
#include "history/spc.h"
#include "records/figure_texts.h"
#include "records/record_file.h"
#include "records/stale_samples.h"
#include "shell/csv_text.h"
#include "shell/ini_file.h"
#include "shell/program_location.h"
#include "shell/read_file.h"

// The run history commands. They read the program folder's settings (the folder the
// program itself uses: beside the executable, the installed station folder, or
// TAMSEL_PROGRAM_DIR): a [History] server when one is named, else data/history.db.

namespace {

// Far above any record file (65,535 samples of 23 bytes and the dots).
constexpr qint64 kRecordLimit = 4 * 1024 * 1024;

// Members are initialised in declaration order, so paths must stay first because settings and
// window are both derived from it. Each command builds one const instance and uses nothing else
// for its configuration.
struct HistoryConfig
{
    ProgramPaths paths = ProgramLocation::programPathsOfThisProcess();
    HistorySettings settings = RunHistory::settingsOf(paths);
    ProcessWindow window = ProcessWindow::read(IniFile(paths.settingsFile()));

    // Opens the server when the settings name one, else the local history file. On failure it
    // prints the catalog's error under the command's name and returns false, and the caller picks
    // the exit status.
    bool open(RunCatalog& catalog, const QString& command) const
    {
        const bool ok =
            settings.usesServer() ? catalog.openServer(settings) : catalog.openFile(RunHistory::localFileOf(paths));
        if (!ok)
            QTextStream(stderr) << "tamsel-export " << command << ": " << catalog.errorString() << "\n";
        return ok;
    }
};

// The keys of every process figure, in kProcessFigures order. They serve as the history CSV figure
// columns, as the spc --figure choices and in its error message.
QStringList figureKeys()
{
    QStringList keys;
    for (ProcessFigure f : kProcessFigures)
        keys << FigureTexts::key(f);
    return keys;
}

// The filter options shared by history and spc. False (a usage error) for a date that is
// no yyyy-MM-dd or a limit that is no positive number.
bool filterOf(const ExportArgs& args, const QString& command, RunFilter* f)
{
    QTextStream err(stderr);
    // Both dates go through one loop. Each pair holds the option name and a pointer to the
    // RunFilter field it fills, so an option that is not given leaves its field untouched.
    for (const auto& [option, date] : {std::pair{"--from", &f->from}, {"--to", &f->to}}) {
        if (!args.has(QLatin1String(option)))
            continue;
        *date = QDate::fromString(args.value(QLatin1String(option)), QStringLiteral("yyyy-MM-dd"));
        if (!date->isValid()) {
            err << "tamsel-export " << command << ": " << option << " is a date written yyyy-MM-dd, not '"
                << args.value(QLatin1String(option)) << "'\n";
            return false;
        }
    }
    // The text filters are copied as given. An option that was not passed yields an empty string
    // from value().
    f->board = args.value(QStringLiteral("--board"));
    f->serial = args.value(QStringLiteral("--serial"));
    f->reference = args.value(QStringLiteral("--reference"));
    f->component = args.value(QStringLiteral("--component"));
    f->operatorName = args.value(QStringLiteral("--operator"));
    f->station = args.value(QStringLiteral("--station"));
    f->verdict = args.value(QStringLiteral("--verdict"));
    f->profile = args.value(QStringLiteral("--profile"));
    // --limit is checked only when given. toInt fails on "10x", and the sign test rejects "0" and
    // "-3", so each of these is a usage error.
    if (args.has(QStringLiteral("--limit"))) {
        bool ok = false;
        f->limit = args.value(QStringLiteral("--limit")).toInt(&ok);
        if (!ok || f->limit <= 0) {
            err << "tamsel-export " << command << ": --limit is a positive number, not '"
                << args.value(QStringLiteral("--limit")) << "'\n";
            return false;
        }
    }
    return true;
}

// Every filter takes a value. Only --verdict restricts it to choices, so other verdicts are
// rejected by the parser before filterOf runs. None names formats, so each goes with every format.
QList<ExportOption> filterOptions()
{
    return {
        {QStringLiteral("--from"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("--to"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("--board"), QStringLiteral("BOARD")},
        {QStringLiteral("--serial"), QStringLiteral("SERIAL")},
        {QStringLiteral("--reference"), QStringLiteral("REF")},
        {QStringLiteral("--component"), QStringLiteral("COMPONENT")},
        {QStringLiteral("--operator"), QStringLiteral("NAME")},
        {QStringLiteral("--station"), QStringLiteral("STATION")},
        {QStringLiteral("--verdict"), QStringLiteral("pass|fail"), {QStringLiteral("pass"), QStringLiteral("fail")}},
        {QStringLiteral("--profile"), QStringLiteral("HEADLINE")},
        {QStringLiteral("--limit"), QStringLiteral("N")}};
}

// Renders any JSON value as compact text. QJsonDocument holds only an object or an array, so a
// scalar is wrapped in a one-element array and the brackets are cut off: the string abc gives
// ["abc"] and then "abc", quotes kept.
QString jsonText(const QJsonValue& v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// tamsel-export catalog FOLDER|FILE.sld...: adds the record files to the run history. A file
// already there (same station, same bytes) is not added again. A file that cannot be read is
// reported and left out; the status is then 1.
int catalog(const ExportArgs& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The process window is checked before the catalog is opened, because every entry is judged
    // against it. A window that cannot be used stops the command with status 1.
    const HistoryConfig config;
    if (const QString problem = config.window.problem(Language::English); !problem.isEmpty()) {
        err << "tamsel-export catalog: the process window cannot be used: " << problem << "\n";
        return ExportFileProblem;
    }
    RunCatalog c;
    if (!config.open(c, QStringLiteral("catalog")))
        return ExportFileProblem;
    // A folder stands for its *.sld files in name order. Any other argument is taken as a file, so
    // a missing path is only reported later, as unreadable.
    QStringList files;
    for (const QString& a : args.positional) {
        if (QFileInfo(a).isDir()) {
            const QDir dir(a);
            for (const QString& name : dir.entryList({QStringLiteral("*.sld")}, QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << a;
        }
    }
    int added = 0;
    int there = 0;
    int failed = 0;
    for (const QString& file : files) {
        QByteArray bytes;
        QString reason;
        Recording record;
        // Reading is capped at kRecordLimit. A file that fails to read or to decode is counted and
        // skipped, and ReadFile's reason is appended only when it gave one.
        if (ReadFile::readWhole(file, kRecordLimit, &bytes, &reason) != ReadFile::Status::Read
            || !RecordFile::decode(bytes, record)) {
            err << "tamsel-export: " << file << ": " << recordFileErrorText()
                << (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')) << "\n";
            ++failed;
            continue;
        }
        // Stale marks kept beside the file are applied before the entry is built, so the entry is
        // made from the marked samples.
        StaleSamples::apply(file, record.samples);
        // The absolute path is stored, so a file catalogued from different working directories
        // gets one path. The station comes from the settings, not from the record.
        RunEntry e = RunEntry::of(record, QFileInfo(file).absoluteFilePath(), bytes, config.window, {});
        e.station = config.settings.station;
        // A run that is already there is counted, not treated as an error. A failed add stops the
        // whole command at once with status 1.
        switch (c.add(e)) {
        case RunCatalog::Added::Added:
            ++added;
            break;
        case RunCatalog::Added::AlreadyThere:
            ++there;
            break;
        case RunCatalog::Added::Failed:
            err << "tamsel-export catalog: " << c.errorString() << "\n";
            return ExportFileProblem;
        }
    }
    // The summary is printed even when files failed. For example, 3 added, 1 already there and 1
    // unreadable prints those counts and returns 1.
    out << added << " added, " << there << " already in the run history, " << failed << " unreadable\n";
    return failed ? ExportFileProblem : ExportOk;
}

// tamsel-export history [filters] --csv|--json: the runs the filters take, newest first.
int history(const ExportArgs& args)
{
    RunFilter filter;
    // The filters are checked before the history is opened, so a usage error never touches it.
    if (!filterOf(args, QStringLiteral("history"), &filter))
        return ExportUsageError;
    const HistoryConfig config;
    RunCatalog c;
    if (!config.open(c, QStringLiteral("history")))
        return ExportFileProblem;
    const QList<RunEntry> runs = c.runs(filter);
    // An empty list counts as a failure only when count() for the same filter is negative. A
    // filter that simply matches nothing prints just the heading, or an empty array.
    if (runs.isEmpty() && c.count(filter) < 0) {
        QTextStream(stderr) << "tamsel-export history: " << c.errorString() << "\n";
        return ExportFileProblem;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    // JSON output writes each entry's own toJson object unchanged. The CSV below flattens the same
    // objects.
    if (args.format == QLatin1String("--json")) {
        QJsonArray list;
        for (const RunEntry& e : runs)
            list << e.toJson();
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return ExportOk;
    }
    // These columns are read from the entry's JSON object by key. profile is the exception: it is
    // taken from the headline of the entry's profile.
    const QStringList fixed{
        QStringLiteral("id"),          QStringLiteral("station"),   QStringLiteral("date"),
        QStringLiteral("operator"),    QStringLiteral("board"),     QStringLiteral("component"),
        QStringLiteral("serial"),      QStringLiteral("reference"), QStringLiteral("outcome"),
        QStringLiteral("desoldering"), QStringLiteral("unit"),      QStringLiteral("sampleInterval"),
        QStringLiteral("samples"),     QStringLiteral("profile")};
    QStringList heading = fixed;
    heading << figureKeys() << QStringLiteral("processWindowIndex") << QStringLiteral("verdict")
            << QStringLiteral("file") << QStringLiteral("sha256");
    out << heading.join(QLatin1Char(',')) << "\n";
    for (const RunEntry& e : runs) {
        const QJsonObject o = e.toJson();
        QStringList row;
        for (const QString& key : fixed) {
            if (key == QLatin1String("profile"))
                row << e.profile.value(QStringLiteral("headline")).toString();
            else
                row << jsonText(o.value(key)).remove(QLatin1Char('"'));
        }
        // The figures follow kProcessFigures, matching the figureKeys() heading, each with the
        // decimals it is shown with. An absent figure gives an empty field.
        for (ProcessFigure f : kProcessFigures)
            row << FigureTexts::number(e.figure(f), figureDecimals(f));
        row << FigureTexts::number(e.windowIndex, 1) << e.verdict << e.filePath << e.contentHash;
        // Each field goes through csvField before the join, so a name holding a comma stays one
        // column.
        for (QString& field : row)
            field = csvField(field);
        out << row.join(QLatin1Char(',')) << "\n";
    }
    return ExportOk;
}

// An absent statistic becomes JSON null rather than a number.
QJsonValue number(std::optional<double> v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// tamsel-export spc --figure NAME [filters] --json: the individuals and moving-range
// figures of one process figure over the runs (in Celsius units), against the process
// window's limits.
int spc(const ExportArgs& args)
{
    RunFilter filter;
    if (!filterOf(args, QStringLiteral("spc"), &filter))
        return ExportUsageError;
    // --figure is declared as an option so that its choices are checked, but spc cannot run
    // without it. Its absence is therefore reported here as a usage error listing the keys.
    if (!args.has(QStringLiteral("--figure"))) {
        QTextStream(stderr) << "tamsel-export spc: --figure is required (" << figureKeys().join(QLatin1Char('|'))
                            << ")\n";
        return ExportUsageError;
    }
    const QString key = args.value(QStringLiteral("--figure"));
    // Peak is only the initial value. With --figure limited to figureKeys() by its choices, the
    // loop replaces it with the figure whose key matches.
    ProcessFigure figure = ProcessFigure::Peak;
    for (ProcessFigure f : kProcessFigures)
        if (FigureTexts::key(f) == key)
            figure = f;
    const HistoryConfig config;
    RunCatalog c;
    if (!config.open(c, QStringLiteral("spc")))
        return ExportFileProblem;
    // This uses the same test as history to tell an empty result from a failed query.
    const QList<RunCatalog::Point> points = c.figureSeries(figure, filter);
    if (points.isEmpty() && c.count(filter) < 0) {
        QTextStream(stderr) << "tamsel-export spc: " << c.errorString() << "\n";
        return ExportFileProblem;
    }
    QList<double> values;
    QJsonArray list;
    // values keeps the series in catalog order for the statistics, while list carries each point's
    // id, date, serial and value for the output.
    for (const RunCatalog::Point& p : points) {
        values << p.value;
        list << QJsonObject{{QStringLiteral("id"), double(p.id)},
                            {QStringLiteral("date"), p.recordedAt.toString(Qt::ISODate)},
                            {QStringLiteral("serial"), p.serial},
                            {QStringLiteral("value"), p.value}};
    }
    // The statistics are computed against the process window's limit for the chosen figure. That
    // limit also supplies the spec limits reported below.
    const SpcStatistics s = SpcStatistics::of(values, config.window.limit(figure));
    // The mean needs at least one value and the moving range at least two, so each is null below
    // that count. The other statistics are null whenever SpcStatistics leaves them empty.
    QJsonObject o{{QStringLiteral("figure"), key},
                  {QStringLiteral("unit"), QStringLiteral("C")},
                  {QStringLiteral("count"), s.count},
                  {QStringLiteral("mean"), s.count ? QJsonValue(s.mean) : QJsonValue()},
                  {QStringLiteral("movingRange"), s.count > 1 ? QJsonValue(s.movingRange) : QJsonValue()},
                  {QStringLiteral("sigma"), number(s.sigma)},
                  {QStringLiteral("sigmaOverall"), number(s.sigmaOverall)},
                  {QStringLiteral("lowerControlLimit"), number(s.lowerControl)},
                  {QStringLiteral("upperControlLimit"), number(s.upperControl)},
                  {QStringLiteral("movingRangeUpperLimit"), number(s.rangeUpperControl)},
                  {QStringLiteral("lowerSpecLimit"), number(s.limit.min)},
                  {QStringLiteral("upperSpecLimit"), number(s.limit.max)},
                  {QStringLiteral("cp"), number(s.cp)},
                  {QStringLiteral("cpk"), number(s.cpk)},
                  {QStringLiteral("pp"), number(s.pp)},
                  {QStringLiteral("ppk"), number(s.ppk)},
                  // As the chart shows them in red: the values beyond their control limits, the
                  // moving ranges beyond theirs; and the values beyond the process window.
                  {QStringLiteral("outsideControlLimits"), s.outsideControl},
                  {QStringLiteral("movingRangesOutsideLimit"), HistoryCharts::movingRangesOutside(values, s)},
                  {QStringLiteral("outsideWindow"), s.outsideWindow},
                  {QStringLiteral("points"), list}};
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    return ExportOk;
}

} // namespace

// catalog has no formats and no options. It takes one or more FOLDER|FILE.sld arguments, the last
// positional repeating.
ExportCommand catalogCommand()
{
    return {QStringLiteral("catalog"),
            {},
            {},
            {QStringLiteral("FOLDER|FILE.sld")},
            true,
            {QStringLiteral("catalog FOLDER|FILE.sld...")},
            catalog};
}

// history takes two formats and the shared filter options, with no positional arguments. Its usage
// spans three lines, the later ones indented to line up after the command name.
ExportCommand historyCommand()
{
    return {QStringLiteral("history"),
            {{QStringLiteral("--csv")}, {QStringLiteral("--json")}},
            filterOptions(),
            {},
            false,
            {QStringLiteral("history [--from yyyy-MM-dd] [--to yyyy-MM-dd] [--board B] [--serial S] [--reference R]"),
             QStringLiteral("        [--component C] [--operator O] [--station S] [--verdict pass|fail]"),
             QStringLiteral("        [--profile HEADLINE] [--limit N] --csv|--json")},
            history};
}

// spc adds --figure, whose choices are the figure keys, to the shared filters and takes only
// --json.
ExportCommand spcCommand()
{
    QList<ExportOption> options = filterOptions();
    options << ExportOption(QStringLiteral("--figure"), QStringLiteral("NAME"), figureKeys());
    return {QStringLiteral("spc"),
            {{QStringLiteral("--json")}},
            options,
            {},
            false,
            {QStringLiteral("spc --figure NAME [--board B] [--profile HEADLINE] [--from ..] [--to ..] [--limit N] ... "
                            "--json")},
            spc};
}
