// The chart beside a chart library's, on the same records, machine and run: QCustomPlot with
// the Tc and Tb curves of a desoldering run (red and blue, the Line setting's pen, no
// antialiasing) and its cursor on a layer of its own. Every run ends with the ratios,
// ours / peer, of real and process CPU time (medians with --benchmark_repetitions).
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_peer --benchmark_repetitions=5
//
// Goals: DrawChart at 1 px at or below the peer's time at 1,000, 10,000 and 65,535 samples; a
// cursor move at "Fit to window" and at the largest zoom at or below the peer's cursor layer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <qcustomplot.h>

#include "records/chart_analysis.h"
#include "records/desoldering_process.h"
#include "records/record_chart.h"
#include "ui/record_chart_frame.h"
#include "ui/record_chart_view.h"

namespace {

constexpr float kInterval = 0.5f;

// The record in a plot of the chart's size, showing the time and temperature range the chart
// shows; `zoom` narrows both ranges around their middle as a zoomed chart would.
class PeerPlot
{
public:
    PeerPlot(const Recording& r, int lineWidth, const QSize& size, double zoom = 1)
    {
        m_plot.resize(size);
        m_plot.setNotAntialiasedElements(QCP::aeAll);
        QVector<double> t, tc, tb;
        t.reserve(r.samples.size());
        tc.reserve(r.samples.size());
        tb.reserve(r.samples.size());
        for (const RecordSample& s : r.samples) {
            t << s.time;
            tc << s.tc;
            tb << s.tb;
        }
        for (const auto& [values, colour] : {std::pair{&tc, QColor(255, 0, 0)}, std::pair{&tb, QColor(0, 0, 255)}}) {
            QCPGraph* g = m_plot.addGraph();
            g->setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            g->setData(t, *values, true);
        }
        const double seconds =
            double(RecordChart::Width - RecordChart::LeftX) / RecordChart::timeScaleFor(r.lastTime());
        const double degrees = RecordChart::Baseline / RecordChart::verticalScale(r.isCelsius());
        m_plot.xAxis->setRange(seconds / 2, seconds / zoom, Qt::AlignCenter);
        m_plot.yAxis->setRange(degrees / 2, degrees / zoom, Qt::AlignCenter);
        m_plot.xAxis->setLabel(QStringLiteral("s"));
    }
    QCustomPlot& plot() { return m_plot; }

private:
    QCustomPlot m_plot;
};

void oursDrawChart(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(int(state.range(0)), kInterval);
    QImage image = RecordChart::newImage();
    ChartStyle style;
    style.lineWidth = int(state.range(1));
    for (auto _ : state) {
        RecordChart::DrawChart(image, r, kInterval, style);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void peerDrawChart(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(int(state.range(0)), kInterval);
    PeerPlot peer(r, int(state.range(1)), QSize(RecordChart::Width, RecordChart::Height));
    QImage image = RecordChart::newImage();
    for (auto _ : state) {
        image.fill(Qt::white);
        QCPPainter painter(&image);
        peer.plot().toPainter(&painter, RecordChart::Width, RecordChart::Height);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Argument: 0 for "Fit to window" (the chart's frame 1280 x 800), 1 for the largest manual
// zoom (4504 x 3378), the frame showing its middle. The chart is drawn once; each move is
// the mouse event and the paint it causes.
void oursCursorMove(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(65535, kInterval);
    ChartStyle style;
    style.lineWidth = 3;
    RecordChartFrame frame(r);
    frame.resize(1280, 800);
    RecordChartView* view = frame.chartView();
    // As the record windows do: a cursor move asks for a redraw.
    QObject::connect(view, &RecordChartView::cursorMoved, view, [&] { view->redraw(kInterval, style); });
    view->redraw(kInterval, style);
    frame.show();
    if (state.range(0) == 1) {
        frame.setPanelSize(ChartAnalysis::panelSizeFor(4504));
        frame.horizontalScrollBar()->setValue(frame.horizontalScrollBar()->maximum() / 2);
        frame.verticalScrollBar()->setValue(frame.verticalScrollBar()->maximum() / 2);
    }
    view->setCursorOn(true);
    QApplication::processEvents();
    const QPoint origin = -frame.widget()->pos();
    int step = 0;
    for (auto _ : state) {
        const QPointF at(origin.x() + 100 + (step++ % 900), origin.y() + 300);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}

// The peer's cursor: a line and a readout on a buffered layer of their own, so a move
// replots that layer only and the widget paints its buffers.
void peerCursorMove(benchmark::State& state)
{
    const Recording r = DesolderingProcess::make(65535, kInterval);
    PeerPlot peer(r, 3, QSize(1280, 800), state.range(0) == 1 ? 4504.0 / 1280 : 1.0);
    QCustomPlot& plot = peer.plot();
    plot.addLayer(QStringLiteral("cursor"));
    QCPLayer* layer = plot.layer(QStringLiteral("cursor"));
    layer->setMode(QCPLayer::lmBuffered);
    auto* line = new QCPItemLine(&plot);
    line->setLayer(layer);
    line->setPen(QPen(Qt::black, 1));
    auto* readout = new QCPItemText(&plot);
    readout->setLayer(layer);
    readout->setBrush(QColor(240, 240, 240));
    readout->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    readout->position->setType(QCPItemPosition::ptAbsolute);
    plot.show();
    QApplication::processEvents();
    // Replotted at its final size, so the buffers are valid and a move replots the layer only.
    plot.replot();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int px = 100 + (step++ % 900);
        const int j = std::max(0, int(std::lround(plot.xAxis->pixelToCoord(px) / kInterval)));
        const double t = j * double(kInterval);
        const RecordSample& s = r.samples[std::min(j, int(r.samples.size()) - 1)];
        line->start->setCoords(t, plot.yAxis->range().lower);
        line->end->setCoords(t, plot.yAxis->range().upper);
        readout->position->setCoords(plot.xAxis->coordToPixel(t) + 5, 85);
        readout->setText(QStringLiteral("time: %1\nTC: %2\nTb: %3")
                             .arg(t, 0, 'f', 1)
                             .arg(double(s.tc), 0, 'f', 1)
                             .arg(double(s.tb), 0, 'f', 1));
        layer->replot();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}

void registerAll()
{
    for (const auto& [name, fn] :
         {std::pair{"ours/drawChart", &oursDrawChart}, std::pair{"peer/drawChart", &peerDrawChart}})
        benchmark::RegisterBenchmark(name, fn)
            ->ArgsProduct({{1000, 10000, 65535}, {1, 2, 3}})
            ->ArgNames({"samples", "lineWidth"})
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    for (const auto& [name, fn] :
         {std::pair{"ours/cursorMove", &oursCursorMove}, std::pair{"peer/cursorMove", &peerCursorMove}})
        benchmark::RegisterBenchmark(name, fn)
            ->Arg(0)
            ->Arg(1)
            ->ArgName("largestZoom")
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
}

// Prints as usual and keeps each benchmark's times (its median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double real = 0;
        double cpu = 0;
        bool median = false;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Times& t = m_times[run.run_name.str()];
            if (t.median && !median)
                continue;
            t = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), median};
        }
    }

    void printRatios() const
    {
        std::printf("\nours / peer (below 1: faster than the peer)\n");
        for (const auto& [name, ours] : m_times) {
            if (name.rfind("ours/", 0) != 0)
                continue;
            const auto peer = m_times.find("peer/" + name.substr(5));
            if (peer == m_times.end() || peer->second.real <= 0 || peer->second.cpu <= 0)
                continue;
            std::printf("%-44s real %8.3f / %8.3f ms = %5.2f   cpu %8.3f / %8.3f ms = %5.2f\n", name.substr(5).c_str(),
                        ours.real, peer->second.real, ours.real / peer->second.real, ours.cpu, peer->second.cpu,
                        ours.cpu / peer->second.cpu);
        }
    }

private:
    std::map<std::string, Times> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
