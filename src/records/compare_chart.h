#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "records/chart_style.h"

class QFontMetrics;
class RunComparison;

// The curves of compared runs overlaid on the record chart's grid (RecordChart::newImage(),
// 1024 x 768): each run in its own colour, Tc solid and Tb dashed, lined up as the
// comparison says, with a legend naming the runs. The chart is in the first run's unit;
// runs in the other unit are converted.
namespace CompareChart {

// The colour of the run at `i` in the order given (eight, one per run).
QColor runColour(int i);

// Where a run's own time lies on the chart's time axis (seconds). Lined up at the start,
// every run begins at 0; at the liquidus, every run crosses it at the same moment, the
// latest crossing, so no run begins before 0.
double chartTime(const RunComparison& comparison, int run, double time);

// The legend's line of the run at `i`: its number, file name, index, rank and, at the
// liquidus, whether it never got there. Only the file name is shortened (in its middle) to
// keep the line within `width`; what follows it always stays whole.
QString legendLine(const RunComparison& comparison, int i, Language language, const QFontMetrics& metrics, int width);

// Draws the whole comparison into `image`; returns the time scale (pixels per second).
int draw(QImage& image, const RunComparison& comparison, const ChartStyle& style);

} // namespace CompareChart
