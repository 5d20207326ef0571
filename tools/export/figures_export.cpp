#include "figures_export.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include "export_args.h"
#include "export_text.h"
#include "records/figure_texts.h"
#include "records/record_file.h"
#include "records/stale_samples.h"
#include "shell/csv_text.h"
#include "shell/ini_file.h"
#include "shell/program_location.h"

namespace {

using Curve = ProcessFigures::Curve;

// A figure as a JSON number with the decimals it is shown with, null when there is none.
QString jsonFigure(std::optional<double> v, int decimals)
{
    const QString n = FigureTexts::number(v, decimals);
    return n.isEmpty() ? QStringLiteral("null") : n;
}

QString jsonCurve(const std::optional<CurveFigures>& c, const ProcessFigures& f, Curve curve)
{
    if (!c)
        return QStringLiteral("null");
    QStringList parts;
    for (ProcessFigure fig : kProcessFigures) {
        if (fig == ProcessFigure::Difference)
            continue;
        parts << jsonString(FigureTexts::key(fig)) + QStringLiteral(": ")
                     + jsonFigure(f.value(fig, curve), figureDecimals(fig));
        if (fig == ProcessFigure::Peak)
            parts << QStringLiteral("\"peakTime\": ") + jsonFigure(c->peakTime, 1);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The CSV columns after the record's own: unit, liquidus, the Tc figures, the Tb figures,
// the difference, the verdict.
QStringList figureHeadings()
{
    QStringList h{QStringLiteral("unit"), QStringLiteral("liquidus")};
    for (const char* curve : {"tc", "tb"}) {
        for (ProcessFigure fig : kProcessFigures) {
            if (fig == ProcessFigure::Difference)
                continue;
            h << QLatin1String(curve) + QLatin1Char('_') + FigureTexts::key(fig);
            if (fig == ProcessFigure::Peak)
                h << QLatin1String(curve) + QStringLiteral("_peakTime");
        }
    }
    h << FigureTexts::key(ProcessFigure::Difference) << QStringLiteral("verdict")
      << QStringLiteral("processWindowIndex");
    // The signed margin of every judged figure to its nearer limit (empty without a limit).
    for (ProcessFigure fig : kProcessFigures)
        h << FigureTexts::key(fig) + QStringLiteral("_margin");
    return h;
}

QStringList figureFields(const ProcessFigures& f, const ProcessWindow& window)
{
    QStringList row{f.celsius ? QStringLiteral("C") : QStringLiteral("F"), FigureTexts::number(f.liquidus, 1)};
    for (const Curve curve : {Curve::Tc, Curve::Tb}) {
        const std::optional<CurveFigures>& c = curve == Curve::Tc ? f.tc : f.tb;
        for (ProcessFigure fig : kProcessFigures) {
            if (fig == ProcessFigure::Difference)
                continue;
            row << FigureTexts::number(f.value(fig, curve), figureDecimals(fig));
            if (fig == ProcessFigure::Peak)
                row << FigureTexts::number(c ? std::optional<double>(c->peakTime) : std::nullopt, 1);
        }
    }
    const ProcessJudgement j = ProcessJudgement::of(f, window);
    row << FigureTexts::number(f.difference, figureDecimals(ProcessFigure::Difference))
        << FigureTexts::verdictKey(j.verdict) << FigureTexts::number(j.index, 1);
    for (ProcessFigure fig : kProcessFigures)
        row << FigureTexts::number(j.check(fig).margin, figureDecimals(fig));
    return row;
}

} // namespace

ProcessWindow exportProcessWindow(const QString& iniPath)
{
    const IniFile ini(iniPath.isEmpty() ? ProgramLocation::programPathsOfThisProcess().settingsFile() : iniPath);
    return ProcessWindow::read(ini);
}

QString figuresJson(const Recording& record, const ProcessWindow& window)
{
    const ProcessFigures f = ProcessFigures::of(record.samples, record.header, window);
    const ProcessJudgement j = ProcessJudgement::of(f, window);
    QStringList lines;
    lines << QStringLiteral("\"unit\": ") + jsonString(f.celsius ? QStringLiteral("C") : QStringLiteral("F"));
    lines << QStringLiteral("\"liquidus\": ") + jsonFigure(f.liquidus, 1);
    lines << QStringLiteral("\"liquidusFrom\": ")
                 + jsonString(f.liquidusSource == ProcessFigures::LiquidusSource::Record ? QStringLiteral("TL")
                                                                                         : QStringLiteral("window"));
    lines << QStringLiteral("\"soakLow\": ") + jsonFigure(f.soakLow, 1);
    lines << QStringLiteral("\"soakHigh\": ") + jsonFigure(f.soakHigh, 1);
    lines << QStringLiteral("\"rateWindow\": ") + jsonFigure(f.rateWindow, 1);
    lines << QStringLiteral("\"staleSamples\": ") + QString::number(f.staleSamples);
    lines << QStringLiteral("\"tc\": ") + jsonCurve(f.tc, f, Curve::Tc);
    lines << QStringLiteral("\"tb\": ") + jsonCurve(f.tb, f, Curve::Tb);
    lines << QStringLiteral("\"difference\": ") + jsonFigure(f.difference, figureDecimals(ProcessFigure::Difference));
    QStringList checks;
    for (ProcessFigure fig : kProcessFigures) {
        const ProcessJudgement::Check& c = j.check(fig);
        const int d = figureDecimals(fig);
        checks << QStringLiteral("      ") + jsonString(FigureTexts::key(fig)) + QStringLiteral(": {\"min\": ")
                      + jsonFigure(c.limit.min, d) + QStringLiteral(", \"max\": ") + jsonFigure(c.limit.max, d)
                      + QStringLiteral(", \"mark\": ") + jsonString(FigureTexts::markKey(c.mark))
                      + QStringLiteral(", \"margin\": ") + jsonFigure(c.margin, d) + QStringLiteral(", \"index\": ")
                      + jsonFigure(c.indexPercent, 1) + QLatin1Char('}');
    }
    lines << QStringLiteral("\"limits\": {\n") + checks.join(QStringLiteral(",\n")) + QStringLiteral("\n    }");
    const QString verdict = FigureTexts::verdictKey(j.verdict);
    lines << QStringLiteral("\"verdict\": ") + (verdict.isEmpty() ? QStringLiteral("null") : jsonString(verdict));
    lines << QStringLiteral("\"processWindowIndex\": ") + jsonFigure(j.index, 1);
    return QStringLiteral("{\n    ") + lines.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  }");
}

FiguresRow figuresRow(const QString& file, const ProcessWindow& window)
{
    FiguresRow result;
    // The figures are taken from the samples where they lie in the file: over a folder of
    // full records, decoding every sample into a list first cost as much again as reading
    // the files. Each thread keeps its readings' memory from one file to the next.
    thread_local FigureReadings readings;
    RecordHeader h;
    StaleSamples::Loaded marks = StaleSamples::Loaded::None;
    if (!readings.readFile(file, &h, &marks)) {
        result.problem = QStringLiteral("tamsel-export: ") + file + QStringLiteral(": ") + recordFileErrorText()
                         + QStringLiteral(" (missing, unreadable, or shorter than its header and counts say)");
        return result;
    }
    if (marks == StaleSamples::Loaded::Mismatch)
        result.warning =
            QStringLiteral("tamsel-export: ") + StaleSamples::sidecarPath(file)
            + QStringLiteral(": does not belong to the record's samples; every sample is taken as it stands");
    const QDateTime date = OleDate::toDateTime(h.recordDate);
    QStringList row{file, date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                    RecordHeader::text(h.boardName), RecordHeader::text(h.componentName),
                    RecordHeader::text(h.operatorName)};
    row << figureFields(readings.figures(h, window), window);
    for (QString& field : row)
        field = csvField(field);
    result.line = row.join(QLatin1Char(','));
    return result;
}

void figuresRows(const QStringList& files, const ProcessWindow& window, int threads,
                 const std::function<void(FiguresRow&&)>& take)
{
    const int count = int(files.size());
    if (threads <= 0)
        threads = QThread::idealThreadCount();
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (const QString& file : files)
            take(figuresRow(file, window));
        return;
    }
    // The workers take the files in turn; this thread hands the rows on in file order as
    // they come, so the first rows are written while the later files are still read.
    std::vector<FiguresRow> rows(static_cast<size_t>(count));
    std::vector<char> ready(size_t(count), 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                FiguresRow row = figuresRow(files[i], window);
                const std::lock_guard<std::mutex> lock(mutex);
                rows[size_t(i)] = std::move(row);
                ready[size_t(i)] = 1;
                done.notify_one();
            }
        });
    }
    for (int i = 0; i < count; ++i) {
        FiguresRow row;
        {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [&] { return ready[size_t(i)] != 0; });
            row = std::move(rows[size_t(i)]);
        }
        take(std::move(row));
    }
    for (std::thread& t : workers)
        t.join();
}

// tamsel-export figures FILE.sld... --csv [--window CommConfig.ini]: one row per record
// with the file, its date and names, every figure, the verdict and the process window
// index against the process window, and each figure's signed margin. Stale marks kept
// beside a record file are applied. A folder given instead of a file stands for the *.sld
// files in it. The files are read and judged on every core, and written in the order given.
// A file that cannot be read is reported on stderr and left out; the others are still
// written, and the exit status is then 1.
static int exportFigures(const ExportArgs& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList files;
    for (const QString& a : args.positional) {
        if (QFileInfo(a).isDir()) {
            // A folder stands for its record files, in name order.
            const QDir dir(a);
            for (const QString& name : dir.entryList({QStringLiteral("*.sld")}, QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << a;
        }
    }
    const QString windowFile = args.value(QStringLiteral("--window"));
    const ProcessWindow window = exportProcessWindow(windowFile);
    if (const QString problem = window.problem(Language::English); !problem.isEmpty()) {
        err << "tamsel-export figures: the process window cannot be used: " << problem << "\n";
        return ExportFileProblem;
    }

    out.setEncoding(QStringConverter::Utf8);
    QStringList heading{QStringLiteral("file"), QStringLiteral("date"), QStringLiteral("board"),
                        QStringLiteral("component"), QStringLiteral("operator")};
    out << (heading + figureHeadings()).join(QLatin1Char(',')) << "\n";
    int failed = 0;
    figuresRows(files, window, 0, [&](FiguresRow&& row) {
        if (!row.problem.isEmpty()) {
            err << row.problem << "\n";
            ++failed;
            return;
        }
        if (!row.warning.isEmpty())
            err << row.warning << "\n";
        out << row.line << "\n";
    });
    return failed ? ExportFileProblem : ExportOk;
}

ExportCommand figuresCommand()
{
    return {QStringLiteral("figures"),
            {{QStringLiteral("--csv")}},
            {{QStringLiteral("--window"), QStringLiteral("CommConfig.ini")}},
            {QStringLiteral("FILE.sld|FOLDER")},
            true,
            {QStringLiteral("figures FILE.sld|FOLDER... --csv [--window CommConfig.ini]")},
            exportFigures};
}
