/*
 * Paints a run comparison onto a record chart image. RecordChart draws the grid and returns the
 * time scale. Each run's Tc and Tb curves are then drawn in the run's colour, placed by chartTime,
 * last run first, and a legend goes in the top right. Runs are lined up by their own offsets plus
 * the latest offset, so no run starts before time 0. Each run is first re-expressed through
 * ReferenceCurve in the first run's unit.
 */
#include "records/compare_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

#include "records/compare_runs.h"
#include "records/record_chart.h"
#include "records/reference_curve.h"

namespace CompareChart {

namespace {

// One colour per possible run; runColour clamps the index, so any index past the last gets the
// last colour.
const std::array<QColor, RunComparison::MaxRuns> kColours = {
    QColor(220, 0, 0),   QColor(0, 0, 230),   QColor(0, 140, 0),   QColor(200, 0, 200),
    QColor(230, 120, 0), QColor(0, 150, 160), QColor(130, 70, 20), QColor(0, 0, 0),
};

// The latest offset: at the liquidus every run is moved right by it less its own.
double shiftOf(const RunComparison& c)
{
    // Starting at 0 means no runs, or all offsets 0, give no shift; offsets 3.2 and 5.0 give a
    // shift of 5.0.
    double shift = 0;
    for (const RunComparison::Run& run : c.runs())
        shift = std::max(shift, run.offset);
    return shift;
}

int roundCoordinate(double v)
{
    // Clamping to ±1e6 keeps lround's result within int range for far-off times or values.
    return int(std::lround(std::clamp(v, -1e6, 1e6)));
}

void textAt(QPainter& p, int x, int top, const QString& text)
{
    // drawText places text by its baseline; adding the ascent lets callers give the text's top
    // instead.
    p.drawText(QPoint(x, top + p.fontMetrics().ascent()), text);
}

// The room for a run's line in the legend, in pixels.
constexpr int kLegendWidth = 330;
// A file name is never shortened below this, however long what follows it is.
constexpr int kShortestName = 60;

} // namespace

QColor runColour(int i)
{
    return kColours[size_t(std::clamp(i, 0, int(kColours.size()) - 1))];
}

QString legendLine(const RunComparison& c, int i, Language language, const QFontMetrics& metrics, int width)
{
    const bool chinese = language == Language::Chinese;
    const RunComparison::Run& run = c.runs()[i];
    const QString head = QStringLiteral("%1. ").arg(i + 1);
    QString tail;
    if (run.judgement.index)
        tail += QStringLiteral("  %1 %").arg(*run.judgement.index, 0, 'f', 1);
    // indexOf gives the run's position in the ranking, so the run with the lowest index is rank 1.
    const int rank = int(c.ranking().indexOf(i)) + 1;
    tail += chinese ? QStringLiteral("  第 %1 名").arg(rank) : QStringLiteral("  rank %1").arg(rank);
    if (run.notCrossed)
        tail += chinese ? QStringLiteral("（未达液相线）") : QStringLiteral(" (never at the liquidus)");
    // The name gets the width left after the number and the tail, but never less than
    // kShortestName: with width 330 and a head plus tail of 300 pixels, it still gets 60 pixels
    // and the line runs past its room.
    const int room = std::max(kShortestName, width - metrics.horizontalAdvance(head + tail));
    return head + metrics.elidedText(run.fileName, Qt::ElideMiddle, room) + tail;
}

double chartTime(const RunComparison& c, int run, double time)
{
    // Example: offsets 4 and 10 give a shift of 10, so 4 s of the first run and 10 s of the second
    // both plot at 10 s.
    return time - c.runs()[run].offset + shiftOf(c);
}

int draw(QImage& image, const RunComparison& c, const ChartStyle& style)
{
    image.fill(Qt::white);
    // With no runs, only the white background is drawn, and 1 is returned as the scale.
    if (c.runs().isEmpty())
        return 1;
    const QList<RunComparison::Run>& runs = c.runs();
    const bool celsius = runs.first().record.isCelsius();
    const double shift = shiftOf(c);
    double last = 0;
    // The time axis spans the latest chart time that any run reaches.
    for (int i = 0; i < runs.size(); ++i)
        last = std::max(last, chartTime(c, i, runs[i].record.lastTime()));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The scale returned here is the one x() uses to turn seconds into pixels.
    const int scale = RecordChart::DrawAxes(p, float(last), celsius, style);
    const double S = RecordChart::verticalScale(celsius);
    const auto x = [&](double t) { return roundCoordinate(t * scale) + RecordChart::LeftX; };
    const auto y = [&](double v) { return roundCoordinate(RecordChart::Baseline - v * S); };
    const int right = RecordChart::Width + 8;

    // The liquidus of the first run, and at the liquidus the moment they all cross it.
    const double liquidus = runs.first().figures.liquidus;
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    // A liquidus of 0 or less draws no horizontal line.
    if (liquidus > 0)
        p.drawLine(RecordChart::LeftX, y(liquidus), RecordChart::Width - 60, y(liquidus));
    if (c.alignment() == RunComparison::Alignment::Liquidus) {
        p.drawLine(x(shift), 20, x(shift), RecordChart::Baseline);
        p.setPen(QColor(128, 128, 128));
        textAt(p, x(shift) + 3, 20, QStringLiteral("TL"));
    }

    // Later runs under earlier ones: the first run, which the others are compared with, on top.
    for (int i = int(runs.size()) - 1; i >= 0; --i) {
        // Each run is re-expressed in the first run's unit before its points are computed.
        const ReferenceCurve converted(runs[i].record, celsius, runs[i].fileName);
        const QList<RecordSample>& s = converted.samples();
        QPolygon tc;
        QPolygon tb;
        tc.reserve(s.size());
        tb.reserve(s.size());
        for (const RecordSample& sample : s) {
            const int px = x(chartTime(c, i, sample.time));
            tc << QPoint(px, y(sample.tc));
            tb << QPoint(px, y(sample.tb));
            // The first point past the right edge is still added so the line reaches the border;
            // the samples after it are skipped.
            if (px > right)
                break;
        }
        // Tb is drawn first and dashed, then Tc solid and a pixel wider on top of it.
        p.setPen(QPen(runColour(i), style.lineWidth, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(tb);
        p.setPen(QPen(runColour(i), style.lineWidth + 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(tc);
    }

    // The legend, top right: the runs in the order given, then what the two lines mean. It
    // moves left when a line is still wider than its room.
    const int textLeft = 32;
    int widest = 0;
    QStringList lines;
    for (int i = 0; i < runs.size(); ++i) {
        lines << legendLine(c, i, style.language, p.fontMetrics(), kLegendWidth);
        widest = std::max(widest, p.fontMetrics().horizontalAdvance(lines.last()));
    }
    // The legend sits kLegendWidth + 40 from the right edge unless its widest line needs more
    // room: a widest line of 360 puts it at Width − 400 instead of Width − 370.
    const int left = std::min(RecordChart::Width - kLegendWidth - 40, RecordChart::Width - 8 - textLeft - widest);
    const int rowHeight = 16;
    int top = 12;
    const auto sampleLine = [&](int row, const QColor& colour, Qt::PenStyle pen, const QString& text) {
        const int rowTop = top + row * rowHeight;
        const int mid = rowTop + p.fontMetrics().ascent() / 2 + 2;
        p.setPen(QPen(colour, 2, pen, Qt::FlatCap));
        p.drawLine(left + 2, mid, left + 26, mid);
        p.setPen(Qt::black);
        textAt(p, left + textLeft, rowTop, text);
    };
    for (int i = 0; i < runs.size(); ++i)
        sampleLine(i, runColour(i), Qt::SolidLine, lines[i]);
    // The Tc and Tb key rows start 4 pixels below the last run's row.
    top += int(runs.size()) * rowHeight + 4;
    sampleLine(0, Qt::black, Qt::SolidLine, QStringLiteral("Tc"));
    sampleLine(1, Qt::black, Qt::DashLine, QStringLiteral("Tb"));
    return scale;
}

} // namespace CompareChart
