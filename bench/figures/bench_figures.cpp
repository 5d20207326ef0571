// The figures panel recomputes a record's figures after every sample, so one computation
// over a full record (65535 samples) has to stay far below the shortest sampling interval:
// the goal is under 1 ms for the figures and the verdict with its index.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QDir>
#include <QTemporaryDir>

#include "records/desoldering_process.h"
#include "records/process_figures.h"
#include "records/record_file.h"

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

// A folder of full record files (65535 samples each), read warm: first the files alone, then
// read and judged as `tamsel-export figures` does, on one thread. The figures should add at
// most half the reading time.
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

void readFullRecords(benchmark::State& state)
{
    const FullRecords files;
    for (auto _ : state) {
        for (const QString& path : files.paths()) {
            Recording r;
            if (!LoadRecord(r, path))
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(r.samples.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * FullRecords::Files);
}
BENCHMARK(readFullRecords)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void figuresOfFullRecords(benchmark::State& state)
{
    const FullRecords files;
    const ProcessWindow window;
    for (auto _ : state) {
        for (const QString& path : files.paths()) {
            Recording r;
            if (!LoadRecord(r, path))
                state.SkipWithError("load failed");
            const ProcessFigures f = ProcessFigures::of(r.samples, r.header, window);
            benchmark::DoNotOptimize(ProcessJudgement::of(f, window).verdict);
        }
    }
    state.SetItemsProcessed(state.iterations() * FullRecords::Files);
}
BENCHMARK(figuresOfFullRecords)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
