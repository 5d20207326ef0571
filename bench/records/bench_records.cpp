// Every sample redraws the whole chart, so the redraw of a long recording sets the pace;
// saving and opening a full record file must not keep the operator waiting either. The same
// charts drawn by a chart library are measured in bench_peer.
#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "records/record_chart.h"
#include "records/record_file.h"
#include "records/reference_curve.h"
#include "records/desoldering_process.h"

namespace {

// Arguments: the samples of a desoldering run at 0.5 s, and the Line setting's pen width.
void drawChart(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(int(state.range(0)), 0.5f);
    QImage image = RecordChart::newImage();
    ChartStyle style;
    style.lineWidth = int(state.range(1));
    for (auto _ : state) {
        RecordChart::DrawChart(image, r, 0.5f, style);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["samples"] = double(r.samples.size());
}
BENCHMARK(drawChart)
    ->ArgsProduct({{1000, 10000, 65535}, {1, 2, 3}})
    ->ArgNames({"samples", "lineWidth"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// For comparison: every segment and band cell on its own, the same pixels.
void drawChartEverySegment(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(int(state.range(0)), 0.5f);
    QImage image = RecordChart::newImage();
    ChartStyle style;
    style.lineWidth = 3;
    for (auto _ : state) {
        RecordChart::DrawChart(image, r, 0.5f, style, RecordChart::Segments::Every);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(drawChartEverySegment)->Arg(65535)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A run drawn over the reference run of its profile, against the same run alone: a full
// run over a full reference (the reference 6 degrees warmer, inside its 10-degree band, so
// every visible sample is checked against it and none is marked), as a record window draws
// it on every sample: the reference's curves kept as a layer between draws. Arguments: the
// Line setting's pen width (Small 1, the default, Medium 2, Large 3), and 0 for no
// reference (the chart as without one), 1 for the reference and its band, or 2 for them
// drawn anew on every draw, as a printed chart is.
void drawChartOverReference(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(65535, 0.5f);
    Recording golden = DesolderingProcess::make(65535, 0.5f);
    for (RecordSample& s : golden.samples)
        s.tc += 6;
    ChartStyle style;
    style.lineWidth = int(state.range(0));
    if (state.range(1) != 0) {
        style.reference = std::make_shared<const ReferenceCurve>(golden, r.isCelsius(), QStringLiteral("golden.sld"));
        style.referenceBand = 10;
    }
    QImage image = RecordChart::newImage();
    RecordChart::ReferenceLayer layer;
    for (auto _ : state) {
        if (state.range(1) == 2)
            RecordChart::DrawChart(image, r, 0.5f, style);
        else
            RecordChart::DrawChart(image, r, 0.5f, style, layer);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["samples"] = double(r.samples.size());
}
BENCHMARK(drawChartOverReference)
    ->ArgsProduct({{1, 2, 3}, {0, 1, 2}})
    ->ArgNames({"lineWidth", "reference"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The band check alone: where a full run leaves the 10-degree band around a full reference
// 6 degrees cooler, so every sample is compared and none is outside. Argument: the samples
// checked, 1921 as the chart checks them at 1 pixel a second (those on the image), or all.
void referenceBandCheck(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(65535, 0.5f);
    Recording golden = DesolderingProcess::make(65535, 0.5f);
    for (RecordSample& s : golden.samples)
        s.tc += 6;
    const ReferenceCurve reference(golden, r.isCelsius(), QStringLiteral("golden.sld"));
    for (auto _ : state) {
        const QList<BandExcursion> out = bandExcursions(r.samples, reference, 10, int(state.range(0)));
        benchmark::DoNotOptimize(out.constData());
    }
}
BENCHMARK(referenceBandCheck)
    ->Arg(1921)
    ->Arg(65535)
    ->ArgName("samples")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// One move of the analysis cursor over a full record, as a record window makes it: the chart
// stays as drawn, the cursor is placed, and the part of the window under its old and new
// places is presented from the kept surface with the cursor and its readout. Argument: the
// surface width, 1280 for "Fit to window" and 4504 for the largest manual zoom, where the
// window shows the middle 1280 x 800 of the surface. Real time and the CPU time of every
// thread of the process.
void cursorMove(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(65535, 0.5f);
    const int width = int(state.range(0));
    const QSize surface = width == 1280 ? QSize(1280, 800) : QSize(width, width * 3 / 4);
    const QRect visible(QPoint((surface.width() - 1280) / 2, (surface.height() - 800) / 2), QSize(1280, 800));
    QImage chart = RecordChart::newImage();
    QImage window(visible.size(), QImage::Format_RGB32);
    QImage buffer(visible.size(), QImage::Format_RGB32);
    ChartStyle style;
    style.lineWidth = 3;
    const QFont font;
    RecordChart::Cursor cursor;
    cursor.on = true;
    const int p = RecordChart::DrawChart(chart, r, 0.5f, style);
    RecordChart::KeptSurface kept;
    QRect shown = visible;
    int step = 0;
    for (auto _ : state) {
        cursor.mouseX = visible.left() + 100 + (step++ % 900);
        RecordChart::placeCursor(cursor, surface, r, 0.5f, p);
        const QRect now = RecordChart::cursorArea(cursor, surface, r, font);
        const QRect area = RecordChart::presentedArea((shown | now) & visible, surface);
        shown = now;
        QPainter b(&buffer);
        b.setFont(font);
        b.translate(-area.topLeft());
        kept.present(b, surface, chart, r, 0.5f, p, cursor, style, area, visible);
        b.end();
        QPainter w(&window);
        w.drawImage(area.topLeft() - visible.topLeft(), buffer, QRect(QPoint(0, 0), area.size()));
        w.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["samples"] = double(r.samples.size());
}
BENCHMARK(cursorMove)
    ->Arg(1280)
    ->Arg(4504)
    ->ArgName("surfaceWidth")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void saveRecord(benchmark::State& state)
{
    QTemporaryDir dir;
    Recording r = DesolderingProcess::make(65535, 0.5f);
    const QString path = dir.filePath("full.sld");
    QString error;
    for (auto _ : state) {
        if (!SaveRecord(r, path, OperatorInputs(), 45000.0, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(saveRecord)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void loadRecord(benchmark::State& state)
{
    QTemporaryDir dir;
    Recording r = DesolderingProcess::make(65535, 0.5f);
    const QString path = dir.filePath("full.sld");
    QString error;
    SaveRecord(r, path, OperatorInputs(), 45000.0, &error);
    for (auto _ : state) {
        Recording back;
        if (!LoadRecord(back, path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back.samples.constData());
    }
}
BENCHMARK(loadRecord)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Decoding a full record from bytes already read: the samples sized once and written in place.
void decodeRecord(benchmark::State& state)
{
    const QByteArray bytes = RecordFile::encode(DesolderingProcess::make(65535, 0.5f));
    for (auto _ : state) {
        Recording back;
        if (!RecordFile::decode(bytes, back))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(back.samples.constData());
    }
}
BENCHMARK(decodeRecord)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
