// The run history with 100,000 runs: the history window's filtered list and the Cpk of one
// figure over the newest 10,000 runs of a board must each answer in well under 100 ms, on
// the SQLite file and on a PostgreSQL server (started here like the tests start theirs, when
// one is installed); cataloguing a folder of 1,000 record files must take under 5 s.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_history
//
// Real time and the CPU time of the whole process are reported; the catalogue runs
// tamsel-export as the operator would, so its CPU time is the child's (child_cpu_ms).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "desoldering_process.h"
#include "history/history_settings.h"
#include "history/run_catalog.h"
#include "history/run_history.h"
#include "history/spc.h"
#include "records/record_file.h"
#include "ui/run_history_window.h"

namespace {

constexpr int kRuns = 100000;
constexpr int kBoards = 10; // 10,000 runs a board
constexpr int kRecords = 1000;

// Run n of the history: ten boards, four stations, a serial for every three runs, a year
// of dates, the peak scattered around 240 °C.
RunEntry run(int n)
{
    RunEntry e;
    e.station = QStringLiteral("Bench %1").arg(n % 4 + 1);
    e.filePath = QStringLiteral("/runs/%1/run%2.sld").arg(n % 4).arg(n);
    e.contentHash = RunEntry::hashOf(QByteArray::number(n));
    e.recordedAt = QDateTime(QDate(2024, 1, 1), QTime(6, 0)).addSecs(qint64(n) * 315);
    e.operatorName = QStringLiteral("Operator %1").arg(n % 12);
    e.board = QStringLiteral("PB-%1").arg(n % kBoards);
    e.component = QStringLiteral("BGA256");
    e.serial = QStringLiteral("SN-%1").arg(n / 3);
    e.reference = QStringLiteral("U%1").arg(n % 9);
    e.outcome = QStringLiteral("replaced");
    e.celsius = true;
    e.sampleInterval = 0.5;
    e.sampleCount = 700;
    e.profile = QJsonObject{{QStringLiteral("headline"), QStringLiteral("SAC305 BGA")}};
    for (ProcessFigure f : kProcessFigures)
        e.figures[size_t(f)] = 50.0 + int(f) + (n * 7919 % 1000) / 100.0;
    e.figures[size_t(ProcessFigure::Peak)] = 240.0 + (n * 7919 % 1000 - 500) / 100.0;
    e.window = RunEntry::windowJson(ProcessWindow());
    e.windowIndex = 40.0 + n % 20;
    e.verdict = n % 17 == 0 ? QStringLiteral("fail") : QStringLiteral("pass");
    return e;
}

bool fill(RunCatalog& c)
{
    if (c.count({}) == kRuns)
        return true;
    QSqlDatabase db = QSqlDatabase::database(c.connectionName(), false);
    db.transaction();
    for (int n = 0; n < kRuns; ++n) {
        RunEntry e = run(n);
        if (c.add(e) == RunCatalog::Added::Failed) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit())
        return false;
    // A server's autovacuum takes the statistics of a table that grew and marks its pages
    // all-visible within a minute or so; done here at once, so the queries are measured as
    // a shop's server runs them and not in the minute after a bulk load.
    return !c.isServer() || QSqlQuery(db).exec(QStringLiteral("VACUUM ANALYZE runs"));
}

// The filter of the window's list and chart: one board over the year.
RunFilter boardFilter()
{
    RunFilter f;
    f.board = QStringLiteral("PB-3");
    f.from = QDate(2024, 1, 1);
    f.to = QDate(2024, 12, 31);
    return f;
}

struct Backend
{
    QTemporaryDir dir;
    QString serverDir;
    HistorySettings settings;
    std::unique_ptr<RunHistory> history;
    RunCatalog catalog;
    QString problem;

    explicit Backend(bool server)
    {
        const QString local = dir.filePath(QStringLiteral("history.db"));
        if (server) {
            serverDir = dir.filePath(QStringLiteral("pg"));
            QDir().mkpath(dir.path());
            QFile(dir.path())
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                | QFile::ExeOther);
            QProcess p;
            p.start(QStringLiteral("sh"), {QStringLiteral(TAMSEL_PG_SERVER_SCRIPT), QStringLiteral("start"), serverDir,
                                           QString::number(QCoreApplication::applicationPid())});
            if (!p.waitForFinished(180000) || p.exitCode() != 0) {
                problem = QStringLiteral("no PostgreSQL server: ") + QString::fromLocal8Bit(p.readAllStandardError());
                return;
            }
            QFile port(serverDir + QStringLiteral("/port"));
            port.open(QIODevice::ReadOnly);
            settings.port = port.readAll().trimmed().toInt();
            settings.host = QStringLiteral("127.0.0.1");
            settings.database = QStringLiteral("postgres");
            settings.user = QStringLiteral("tamsel");
            settings.passwordFile = serverDir + QStringLiteral("/password");
        }
        settings.station = QStringLiteral("Bench 1");
        history = std::make_unique<RunHistory>(local, settings);
        QString error;
        if (!history->openCatalogue(catalog, &error) || !fill(catalog))
            problem = error.isEmpty() ? catalog.errorString() : error;
    }
    ~Backend()
    {
        catalog.close();
        history.reset();
        if (!serverDir.isEmpty())
            QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral(TAMSEL_PG_SERVER_SCRIPT), QStringLiteral("remove"), serverDir});
    }
};

std::unique_ptr<Backend> sqlite;
std::unique_ptr<Backend> postgres;

Backend& backend(bool server)
{
    std::unique_ptr<Backend>& b = server ? postgres : sqlite;
    if (!b)
        b = std::make_unique<Backend>(server);
    return *b;
}

// The backend the benchmark's argument names (0 SQLite, 1 PostgreSQL); null, with the
// benchmark skipped and told why, when it could not be filled.
Backend* backendOf(benchmark::State& state)
{
    Backend& b = backend(state.range(0) != 0);
    if (b.problem.isEmpty())
        return &b;
    state.SkipWithError(qPrintable(b.problem));
    return nullptr;
}

// The catalogue's query behind the window's list: the newest 5,000 runs the filter takes.
void listFiltered(benchmark::State& state)
{
    Backend* b = backendOf(state);
    if (!b)
        return;
    RunFilter f = boardFilter();
    f.limit = RunHistoryWindow::ListLimit;
    for (auto _ : state) {
        const QList<RunEntry> runs = b->catalog.runs(f, RunCatalog::Fields::List);
        if (runs.size() != RunHistoryWindow::ListLimit)
            state.SkipWithError("the list is not full");
        benchmark::DoNotOptimize(runs.data());
    }
}
BENCHMARK(listFiltered)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The window itself: the query, the table model and its columns sized, as Apply does.
void windowRefresh(benchmark::State& state)
{
    Backend* b = backendOf(state);
    if (!b)
        return;
    RunHistoryWindow window(*b->history, QString());
    window.boardEdit->setText(boardFilter().board);
    for (auto _ : state)
        if (!window.refresh())
            state.SkipWithError("the window could not read the history");
}
BENCHMARK(windowRefresh)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The control chart's numbers: a board's peak over its newest 10,000 runs, mean, sigma, Cp
// and Cpk.
void cpkOfOneFigure(benchmark::State& state)
{
    Backend* b = backendOf(state);
    if (!b)
        return;
    RunFilter f;
    f.board = boardFilter().board;
    f.limit = 10000;
    const FigureLimit limit = ProcessWindow().limit(ProcessFigure::Peak);
    for (auto _ : state) {
        const QList<RunCatalog::Point> points = b->catalog.figureSeries(ProcessFigure::Peak, f);
        QList<double> values;
        values.reserve(points.size());
        for (const RunCatalog::Point& p : points)
            values << p.value;
        const SpcStatistics s = SpcStatistics::of(values, limit);
        if (s.count != 10000 || !s.cpk)
            state.SkipWithError("not the board's 10,000 peaks");
        benchmark::DoNotOptimize(s.cpk);
    }
}
BENCHMARK(cpkOfOneFigure)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

double childCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// tamsel-export catalog over a folder of 1,000 desoldering records into a program folder's
// empty SQLite history.
void catalogueFolder(benchmark::State& state)
{
    QTemporaryDir records(QDir::currentPath() + QStringLiteral("/bench-history-XXXXXX"));
    for (int i = 0; i < kRecords; ++i) {
        Recording r = DesolderingProcess::make(700, 0.5f);
        OperatorInputs in;
        in.boardName = QStringLiteral("PB-%1").arg(i % kBoards);
        in.operatorName = QStringLiteral("Li Wei");
        QString error;
        if (!SaveRecord(r, records.filePath(QStringLiteral("run%1.sld").arg(i, 4, 10, QLatin1Char('0'))), in,
                        45000.0 + i, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    double childMs = 0;
    for (auto _ : state) {
        QTemporaryDir program(QDir::currentPath() + QStringLiteral("/bench-history-XXXXXX"));
        QDir(program.path()).mkpath(QStringLiteral("data"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMSEL_PROGRAM_DIR"), program.path());
        p.setProcessEnvironment(env);
        const double cpuBefore = childCpuMs();
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), {QStringLiteral("catalog"), records.path()});
        p.waitForFinished(600000);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        childMs += childCpuMs() - cpuBefore;
        const QByteArray out = p.readAllStandardOutput();
        if (p.exitCode() != 0 || !out.startsWith(QByteArray::number(kRecords) + " added"))
            state.SkipWithError(
                qPrintable(QStringLiteral("catalog: ") + QString::fromLocal8Bit(out + p.readAllStandardError())));
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(childMs / double(state.iterations()));
}
BENCHMARK(catalogueFolder)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    sqlite.reset();
    postgres.reset();
    benchmark::Shutdown();
    return 0;
}
