// The figures panel recomputes a record's figures after every sample, so one computation
// over a full record (65535 samples) has to stay far below the shortest sampling interval:
// the goal is under 1 ms for the figures and the verdict with its index.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include "records/desoldering_process.h"
#include "records/process_figures.h"
#include "records/record_file.h"
#include "shell/process_window.h"

#include "figures_export.h"

namespace {

// Every sample a fresh reading: a noisy run up and down, over and over.
Recording everySampleFresh(int count)
{
    Recording r;
    for (int i = 0; i < count; ++i) {
        RecordSample s;
        s.time = float(i * 0.5);
        s.tc = float(std::lround(130 + 110 * std::sin(i / 300.0) + (i % 7) - 3));
        s.tb = float(std::lround(100 + 60 * std::sin(i / 400.0) + (i % 5)));
        r.samples.append(s);
    }
    return r;
}

void figuresAndVerdict(benchmark::State& state, const Recording& r)
{
    const ProcessWindow window;
    for (auto _ : state) {
        const ProcessFigures f = ProcessFigures::of(r.samples, r.header, window);
        const ProcessJudgement j = ProcessJudgement::of(f, window);
        benchmark::DoNotOptimize(j.verdict);
    }
    state.counters["samples"] = double(r.samples.size());
}

void figuresOfADesolderingRun(benchmark::State& state)
{
    figuresAndVerdict(state, DesolderingProcess::make(int(state.range(0)), 0.5f));
}
BENCHMARK(figuresOfADesolderingRun)
    ->Arg(1000)
    ->Arg(65535)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void figuresWithEverySampleFresh(benchmark::State& state)
{
    figuresAndVerdict(state, everySampleFresh(int(state.range(0))));
}
BENCHMARK(figuresWithEverySampleFresh)
    ->Arg(65535)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A folder of full record files (65535 samples each), read warm: first the files alone (read
// as records, and only their bytes), then read and judged as `tamsel-export figures` does (its
// rows, stale marks and CSV fields included), on one thread and on every core. The goal: the
// export takes at most 1.5 times as long as reading the files. Real time and the CPU time of
// every thread are reported, and the records are also read on every core, so the ratio can
// be taken either way.
class FullRecords
{
public:
    static constexpr int Files = 16;
    FullRecords()
    {
        Recording r = DesolderingProcess::make(Recording::MaxSamples, 0.5f);
        for (int i = 0; i < Files; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("run%1.sld").arg(i));
            SaveRecord(r, path, OperatorInputs(), 45000.0 + i, nullptr);
            m_paths << path;
        }
    }
    const QStringList& paths() const { return m_paths; }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

const int kCores = QThread::idealThreadCount();

void readFullRecords(benchmark::State& state)
{
    const FullRecords files;
    const int threads = int(state.range(0));
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::atomic<bool> failed{false};
        const auto work = [&] {
            for (int i = next++; i < FullRecords::Files; i = next++) {
                Recording r;
                if (!LoadRecord(r, files.paths()[i]))
                    failed = true;
                benchmark::DoNotOptimize(r.samples.constData());
            }
        };
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
        for (std::thread& t : workers)
            t.join();
        if (failed)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * FullRecords::Files);
}
BENCHMARK(readFullRecords)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(kCores)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Only the files' bytes, as the program reads a record file before decoding it: the least
// any reader of the files could take.
void readFullRecordBytes(benchmark::State& state)
{
    const FullRecords files;
    for (auto _ : state) {
        for (const QString& path : files.paths()) {
            QByteArray bytes;
            if (!RecordFile::readBytes(path, &bytes))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(bytes.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * FullRecords::Files);
}
BENCHMARK(readFullRecordBytes)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void figuresOfFullRecords(benchmark::State& state)
{
    const FullRecords files;
    const ProcessWindow window;
    for (auto _ : state) {
        qsizetype written = 0;
        bool failed = false;
        figuresRows(files.paths(), window, int(state.range(0)), [&](FiguresRow&& row) {
            failed = failed || !row.problem.isEmpty();
            written += row.line.size();
        });
        if (failed)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * FullRecords::Files);
}
BENCHMARK(figuresOfFullRecords)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(kCores)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
