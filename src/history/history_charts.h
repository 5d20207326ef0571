#pragma once

#include <functional>

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "history/run_catalog.h"
#include "history/spc.h"

// The run history's two pictures, drawn into an image so the window shows, prints and
// exports the same thing and tests look at it without widgets. The texts come in the
// caller's language.
namespace HistoryCharts {

struct ControlTexts
{
    QString title;       // "Peak, board PB-200 (°C)"
    QString individuals; // the upper chart's name
    QString movingRange; // the lower chart's name
    QString mean, ucl, lcl, lsl, usl, mrMean, mrUcl;
    QString summary; // n, mean, sigma, Cp, Cpk, points outside, drawn under the title
};

// An individuals and moving-range chart of `points` (oldest first): the values with their
// mean and control limits, the process window's limits where it has them, values beyond
// the control limits in red; below, the moving ranges with their mean and upper limit.
// With no points the frame and the texts only.
QImage controlChart(const QList<RunCatalog::Point>& points, const SpcStatistics& stats, const ControlTexts& texts,
                    const QSize& size);

struct Curve
{
    QString name;          // the legend's text
    QList<QPointF> points; // seconds, temperature
};
// The curves overlaid on one time and temperature axis, each in its own colour, with a
// legend; for runs that no comparison window compares yet.
QImage overlay(const QList<Curve>& curves, const QString& title, const QString& unit, const QSize& size);

QColor curveColour(int i);

// Round values for an axis from low to high, about `wanted` of them: steps of 1, 2, 2.5 or
// 5 times a power of ten, every tick a whole number of steps. None for an empty range.
QList<double> axisTicks(double low, double high, int wanted = 5);

// The names of the horizontal levels drawn across a chart (mean, control and window
// limits), placed at the levels' heights where they can be read: levels whose values read
// the same (to two decimals) and lie within a line of each other share one label, "Mean =
// UCL = LCL 240.00"; the others are at least `lineHeight` apart, kept between `top` and
// `bottom` while there is room. Sorted top to bottom; `level` is the first level a label
// names (its colour).
struct Level
{
    QString name;
    double value = 0;
};
struct LevelLabel
{
    QString text;
    double y = 0;
    int level = 0;
    QStringList names;
};
QList<LevelLabel> levelLabels(const QList<Level>& levels, const std::function<double(double)>& yOf, double lineHeight,
                              double top, double bottom);

// The moving ranges of `values` (oldest first) beyond their upper control limit: the lower
// chart's red points, which SpcStatistics::outsideControl (the individuals) leaves out.
int movingRangesOutside(const QList<double>& values, const SpcStatistics& stats);

} // namespace HistoryCharts
