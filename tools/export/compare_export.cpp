#include <QStringList>
#include <QTextStream>

#include "export_args.h"
#include "export_text.h"
#include "figures_export.h"
#include "records/compare_files.h"
#include "records/compare_runs.h"
#include "records/figure_texts.h"
#include "records/record_file.h"
#include "records/stale_samples.h"

namespace {

QString jsonNumber(std::optional<double> value, int decimals)
{
    const QString n = FigureTexts::number(value, decimals);
    return n.isEmpty() ? QStringLiteral("null") : n;
}

QString comparisonJson(const RunComparison& c)
{
    QStringList runs;
    const QList<int> order = c.ranking();
    for (int rank = 0; rank < order.size(); ++rank) {
        const int i = order[rank];
        const RunComparison::Run& run = c.runs()[i];
        QStringList figures;
        QStringList differences;
        for (ProcessFigure f : kProcessFigures) {
            const int d = figureDecimals(f);
            figures << jsonString(FigureTexts::key(f)) + QStringLiteral(": ") + jsonNumber(run.figures.value(f), d);
            differences << jsonString(FigureTexts::key(f)) + QStringLiteral(": ")
                               + jsonNumber(c.differenceToFirst(i, f), d);
        }
        runs << QStringLiteral("  {\"rank\": %1, \"file\": %2, \"unit\": %3, \"processWindowIndex\": %4,\n"
                               "   \"figures\": {%5},\n"
                               "   \"differencesToFirst\": {%6}}")
                    .arg(rank + 1)
                    .arg(jsonString(run.fileName),
                         jsonString(run.record.isCelsius() ? QStringLiteral("C") : QStringLiteral("F")),
                         jsonNumber(run.judgement.index, 1), figures.join(QStringLiteral(", ")),
                         differences.join(QStringLiteral(", ")));
    }
    return QStringLiteral("[\n") + runs.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n");
}

} // namespace

// tamsel-export compare A.sld B.sld... --csv|--json [--window CommConfig.ini]: the runs ranked by the process window index, each with its file name,
// every figure and its difference to the first run given, as the comparison window shows and
// exports them. Two to eight files. A file that cannot be read is said on stderr and left
// out; when two or more are left they are still compared, and the exit status is then 1.
static int exportCompare(const ExportArgs& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.positional.size() > RunComparison::MaxRuns) {
        err << "tamsel-export compare: at most " << RunComparison::MaxRuns << " record files, not "
            << args.positional.size() << "\n";
        return ExportUsageError;
    }
    const ProcessWindow window = exportProcessWindow(args.value(QStringLiteral("--window")));
    if (const QString problem = window.problem(Language::English); !problem.isEmpty()) {
        err << "tamsel-export compare: the process window cannot be used: " << problem << "\n";
        return ExportFileProblem;
    }
    QList<CompareFiles::Problem> problems;
    const QList<QPair<QString, Recording>> records = CompareFiles::read(args.positional, &problems);
    bool failed = false;
    for (const CompareFiles::Problem& p : problems) {
        if (p.unreadable) {
            err << "tamsel-export: " << p.path << ": " << recordFileErrorText()
                << " (missing, unreadable, or shorter than its header and counts say)\n";
            failed = true;
        } else {
            err << "tamsel-export: " << StaleSamples::sidecarPath(p.path)
                << ": does not belong to the record's samples; every sample is taken as it stands\n";
        }
    }
    if (records.size() < RunComparison::MinRuns) {
        err << "tamsel-export compare: fewer than two record files could be read; nothing compared\n";
        return ExportFileProblem;
    }
    // The table does not depend on how the curves are lined up.
    const RunComparison c = RunComparison::of(records, window, RunComparison::Alignment::Start);
    out.setEncoding(QStringConverter::Utf8);
    out << (args.format == QLatin1String("--json") ? comparisonJson(c) : c.csv());
    return failed ? ExportFileProblem : ExportOk;
}

ExportCommand compareCommand()
{
    return {QStringLiteral("compare"),
            {{QStringLiteral("--csv")}, {QStringLiteral("--json")}},
            {{QStringLiteral("--window"), QStringLiteral("CommConfig.ini")}},
            {QStringLiteral("A.sld"), QStringLiteral("B.sld")},
            true,
            {QStringLiteral("compare A.sld B.sld... --csv|--json [--window CommConfig.ini]")},
            exportCompare};
}
