/*
 * Draws history charts into images with QPainter. controlChart draws an individuals chart and a
 * moving-range chart from catalog points and SPC statistics; overlay draws several temperature
 * curves against time with a legend. scaleOf picks a padded value range, and axisTicks chooses
 * round tick values, which drawAxes labels with as many decimals as the step needs. levelLabels
 * merges and spaces the names of horizontal levels so that drawLevels can write them without
 * overlap. controlChart measures those labels first to size its plot areas, then draws with the
 * same scales.
 */
#include "history/history_charts.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QPainter>
#include <QPainterPath>

namespace {

// Room at the left of each plot for the tick labels, which are drawn right-aligned against the
// area's edge.
constexpr int kMargin = 60;

// A value axis: the range of the values and the lines to draw, padded a little.
struct Scale
{
    double low = 0;
    double high = 1;
    QRectF area;

    // Maps low to the area's bottom and high to its top; scaleOf keeps high above low, so the
    // division is never by zero.
    double y(double v) const { return area.bottom() - (v - low) / (high - low) * area.height(); }
};

// `fromZero`: an axis of values that cannot be negative (moving ranges) starts at zero.
Scale scaleOf(QList<double> values, const QRectF& area, bool fromZero = false)
{
    Scale s;
    s.area = area;
    // Infinite and NaN values are dropped so they cannot stretch the range.
    values.removeIf([](double v) { return !std::isfinite(v); });
    if (values.isEmpty())
        return s;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Pads 8 % of the span; equal values pad 5 % of their size, at least 1, e.g. all 240 gives 228
    // to 252, and all 0 gives -1 to 1.
    double pad = (*hi - *lo) * 0.08;
    if (!(pad > 0))
        pad = std::max(1.0, std::fabs(*hi) * 0.05);
    s.low = *lo - pad;
    s.high = *hi + pad;
    if (fromZero && s.low < 0)
        s.low = 0;
    return s;
}

void drawAxes(QPainter& p, const Scale& s)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(s.area);
    QFontMetrics fm(p.font());
    const QList<double> ticks = HistoryCharts::axisTicks(s.low, s.high);
    // With fewer than two ticks the step counts as 1, which gives no decimals.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    // As many decimals as the step has: 240, 242.5, 0.05.
    int decimals = 0;
    // The loop stops at the first power of ten that makes the step whole, e.g. 2.5 gives one
    // decimal and 0.05 gives two, at most six.
    while (decimals < 6
           && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals)))
                  > 1e-6 * step * std::pow(10.0, decimals))
        ++decimals;
    for (double v : ticks) {
        const double y = s.y(v);
        p.setPen(QPen(QColor(225, 225, 225), 1));
        p.drawLine(QPointF(s.area.left(), y), QPointF(s.area.right(), y));
        p.setPen(Qt::black);
        const QString t = QString::number(v, 'f', decimals);
        p.drawText(QPointF(s.area.left() - fm.horizontalAdvance(t) - 4, y + fm.ascent() / 2.0), t);
    }
}

struct DrawnLevel
{
    double value;
    QPen pen;
    QString name;
};

// The levels inside the scale's range and their names as levelLabels() places them.
struct PlacedLevels
{
    QList<DrawnLevel> levels;
    QList<HistoryCharts::LevelLabel> labels;
};

PlacedLevels placeLevels(const Scale& s, const QList<DrawnLevel>& all, const QFontMetricsF& fm)
{
    PlacedLevels placed;
    QList<HistoryCharts::Level> named;
    for (const DrawnLevel& l : all)
        if (l.value >= s.low && l.value <= s.high) {
            placed.levels << l;
            named << HistoryCharts::Level{l.name, l.value};
        }
    placed.labels = HistoryCharts::levelLabels(
        named, [&](double v) { return s.y(v); }, fm.height(), s.area.top() - fm.height(),
        s.area.bottom() + fm.height());
    return placed;
}

double widestLabel(const PlacedLevels& placed, const QFontMetricsF& fm)
{
    double widest = 0;
    for (const HistoryCharts::LevelLabel& label : placed.labels)
        widest = std::max(widest, fm.horizontalAdvance(label.text));
    return widest;
}

// Horizontal lines across the chart, each named at the right end. Names that would overlap
// are told apart: levels of one value share one label ("Mean = UCL = LCL 240.00", as with
// values that do not vary), close ones are moved apart.
void drawLevels(QPainter& p, const Scale& s, const QList<DrawnLevel>& all)
{
    const QFontMetricsF fm(p.font());
    const PlacedLevels placed = placeLevels(s, all, fm);
    for (const DrawnLevel& l : placed.levels) {
        p.setPen(l.pen);
        const double y = s.y(l.value);
        p.drawLine(QPointF(s.area.left(), y), QPointF(s.area.right(), y));
    }
    for (const HistoryCharts::LevelLabel& label : placed.labels) {
        // label.level indexes the named list, which parallels placed.levels, so the label takes
        // its level's colour.
        p.setPen(placed.levels[label.level].pen.color());
        p.drawText(QPointF(s.area.right() + 4, label.y + fm.ascent() / 2 - 1), label.text);
    }
}

void drawSeries(QPainter& p, const Scale& s, const QList<double>& values, int offset, int columns,
                const std::function<bool(double)>& outside)
{
    // Columns are spread over the full width with columns - 1 gaps; a single column sits in the
    // middle.
    const double step = columns > 1 ? s.area.width() / (columns - 1) : 0;
    auto x = [&](int i) { return s.area.left() + (columns > 1 ? (i + offset) * step : s.area.width() / 2); };
    p.setPen(QPen(QColor(0, 70, 160), 1.5));
    for (qsizetype i = 1; i < values.size(); ++i)
        p.drawLine(QPointF(x(int(i) - 1), s.y(values[i - 1])), QPointF(x(int(i)), s.y(values[i])));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const bool bad = outside(values[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(bad ? QColor(210, 20, 20) : QColor(0, 70, 160));
        p.drawEllipse(QPointF(x(int(i)), s.y(values[i])), bad ? 4.0 : 3.0, bad ? 4.0 : 3.0);
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace

namespace HistoryCharts {

QList<double> axisTicks(double low, double high, int wanted)
{
    QList<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || wanted < 1)
        return ticks;
    // The step is the smallest of 1, 2, 2.5 or 5 times a power of ten that is not below the rough
    // step, else 10 times it, e.g. 228 to 252 with 5 wanted gives a rough 4.8, a step of 5, and
    // ticks 230 to 250.
    const double rough = (high - low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // Counted in steps so that no sum of rounding errors shows as 242.49999.
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k)
        ticks << (k == 0 ? 0.0 : k * step);
    return ticks;
}

QList<LevelLabel> levelLabels(const QList<Level>& levels, const std::function<double(double)>& yOf, double lineHeight,
                              double top, double bottom)
{
    // Levels whose values read the same and lie within a line of each other: one label.
    QList<LevelLabel> labels;
    QList<QString> values;
    for (int i = 0; i < levels.size(); ++i) {
        // Values are compared as text at two decimals, the precision shown in the label.
        const QString value = QString::number(levels[i].value, 'f', 2);
        const double y = yOf(levels[i].value);
        bool joined = false;
        for (int k = 0; k < labels.size() && !joined; ++k)
            if (values[k] == value && std::fabs(labels[k].y - y) < lineHeight) {
                labels[k].names << levels[i].name;
                joined = true;
            }
        if (!joined) {
            // The label keeps the index of the first level it names, which also sets its colour.
            labels.append({QString(), y, i, {levels[i].name}});
            values << value;
        }
    }
    for (int k = 0; k < labels.size(); ++k)
        labels[k].text = labels[k].names.join(QStringLiteral(" = ")) + QLatin1Char(' ') + values[k];
    // Then top to bottom, a line apart at least, and pushed back up from the lower end.
    std::stable_sort(labels.begin(), labels.end(), [](const LevelLabel& a, const LevelLabel& b) { return a.y < b.y; });
    // The first pass pushes each label down to a line below the one above; the backward pass pulls
    // them up from the bottom limit.
    for (int k = 1; k < labels.size(); ++k)
        labels[k].y = std::max(labels[k].y, labels[k - 1].y + lineHeight);
    if (!labels.isEmpty())
        labels.last().y = std::min(labels.last().y, bottom);
    for (int k = int(labels.size()) - 2; k >= 0; --k)
        labels[k].y = std::min(labels[k].y, labels[k + 1].y - lineHeight);
    // Too many for the height: from the top down again, the lowest may pass the end.
    if (!labels.isEmpty() && labels.first().y < top) {
        labels.first().y = top;
        for (int k = 1; k < labels.size(); ++k)
            labels[k].y = std::max(labels[k].y, labels[k - 1].y + lineHeight);
    }
    return labels;
}

int movingRangesOutside(const QList<double>& values, const SpcStatistics& stats)
{
    int n = 0;
    // Without a range control limit nothing counts as outside, so the result is 0.
    if (stats.rangeUpperControl)
        for (qsizetype i = 1; i < values.size(); ++i)
            if (std::fabs(values[i] - values[i - 1]) > *stats.rangeUpperControl)
                ++n;
    return n;
}

QColor curveColour(int i)
{
    static const QColor colours[] = {QColor(200, 30, 30), QColor(0, 90, 200),   QColor(20, 150, 60),
                                     QColor(230, 130, 0), QColor(130, 40, 170), QColor(0, 160, 170),
                                     QColor(120, 80, 30), QColor(90, 90, 90)};
    // The eight colours repeat from the ninth curve on.
    return colours[i % 8];
}

QImage controlChart(const QList<RunCatalog::Point>& points, const SpcStatistics& stats, const ControlTexts& texts,
                    const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(0, 4, size.width(), 20), Qt::AlignHCenter, texts.title);
    p.setFont(QFont());
    p.drawText(QRectF(0, 24, size.width(), 20), Qt::AlignHCenter, texts.summary);

    const double top = 56;
    // The individuals chart takes 62 % of the height below the titles; the moving ranges get the
    // rest.
    const double split = top + (size.height() - top - 30) * 0.62;
    QRectF upper(kMargin, top + 16, size.width() - 130 - kMargin, split - top - 16);
    QRectF lower(kMargin, split + 28, upper.width(), size.height() - split - 48);

    QList<double> values;
    for (const RunCatalog::Point& pt : points)
        values << pt.value;
    QList<double> ranges;
    for (qsizetype i = 1; i < values.size(); ++i)
        ranges << std::fabs(values[i] - values[i - 1]);

    QList<double> levels = values;
    // The control and specification limits join the values, so the scale keeps their lines in
    // view.
    for (const std::optional<double>& v : {stats.lowerControl, stats.upperControl, stats.limit.min, stats.limit.max})
        if (v)
            levels << *v;
    QList<DrawnLevel> lines;
    if (!values.isEmpty()) {
        lines.append({stats.mean, QPen(QColor(20, 140, 40), 1.5), texts.mean});
        const QPen control(QColor(210, 20, 20), 1.2, Qt::DashLine);
        if (stats.upperControl)
            lines.append({*stats.upperControl, control, texts.ucl});
        if (stats.lowerControl)
            lines.append({*stats.lowerControl, control, texts.lcl});
        const QPen window(QColor(120, 40, 170), 1.2, Qt::DashDotLine);
        if (stats.limit.max)
            lines.append({*stats.limit.max, window, texts.usl});
        if (stats.limit.min)
            lines.append({*stats.limit.min, window, texts.lsl});
    }
    QList<double> rangeLevels = ranges;
    // Adding zero, with fromZero, makes the range axis start at 0.
    rangeLevels << 0;
    if (stats.rangeUpperControl)
        rangeLevels << *stats.rangeUpperControl;
    QList<DrawnLevel> rangeLines;
    if (!ranges.isEmpty()) {
        rangeLines.append({stats.movingRange, QPen(QColor(20, 140, 40), 1.5), texts.mrMean});
        if (stats.rangeUpperControl)
            rangeLines.append({*stats.rangeUpperControl, QPen(QColor(210, 20, 20), 1.2, Qt::DashLine), texts.mrUcl});
    }
    // The charts leave room at the right for their longest label (several levels in one).
    {
        const QFontMetricsF fm(p.font());
        const double widest = std::max(widestLabel(placeLevels(scaleOf(levels, upper), lines, fm), fm),
                                       widestLabel(placeLevels(scaleOf(rangeLevels, lower, true), rangeLines, fm), fm));
        // At least 130 px is kept at the right for labels; the plot never shrinks below half the
        // image's width.
        const double width = size.width() - kMargin - std::max(130.0, widest + 12);
        upper.setWidth(std::max(width, size.width() / 2.0));
        lower.setWidth(upper.width());
    }

    const Scale us = scaleOf(levels, upper);
    p.drawText(QPointF(upper.left(), upper.top() - 4), texts.individuals);
    drawAxes(p, us);
    if (!values.isEmpty()) {
        drawLevels(p, us, lines);
        // A point beyond either control limit is drawn larger and red.
        drawSeries(p, us, values, 0, int(values.size()), [&](double v) {
            return (stats.lowerControl && v < *stats.lowerControl) || (stats.upperControl && v > *stats.upperControl);
        });
    }

    const Scale ls = scaleOf(rangeLevels, lower, true);
    p.setPen(Qt::black);
    p.drawText(QPointF(lower.left(), lower.top() - 4), texts.movingRange);
    drawAxes(p, ls);
    if (!ranges.isEmpty()) {
        drawLevels(p, ls, rangeLines);
        // An offset of 1 draws the range between points i and i+1 under point i+1, with as many
        // columns as the upper chart so the two line up.
        drawSeries(p, ls, ranges, 1, int(values.size()),
                   [&](double v) { return stats.rangeUpperControl && v > *stats.rangeUpperControl; });
    }
    // The first and last run's dates under the lower chart.
    if (!points.isEmpty()) {
        p.setPen(Qt::black);
        const QString first = points.first().recordedAt.toString(QStringLiteral("yyyy-MM-dd"));
        const QString last = points.last().recordedAt.toString(QStringLiteral("yyyy-MM-dd"));
        p.drawText(QRectF(lower.left(), lower.bottom() + 2, lower.width(), 18), Qt::AlignLeft, first);
        p.drawText(QRectF(lower.left(), lower.bottom() + 2, lower.width(), 18), Qt::AlignRight, last);
    }
    return image;
}

QImage overlay(const QList<Curve>& curves, const QString& title, const QString& unit, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(0, 4, size.width(), 20), Qt::AlignHCenter, title);
    p.setFont(QFont());
    const QRectF area(kMargin, 40, size.width() - kMargin - 200, size.height() - 80);

    // Starting at 1 keeps the time axis from dividing by zero when there are no points or all are
    // at zero seconds.
    double tMax = 1;
    QList<double> temps;
    for (const Curve& c : curves)
        for (const QPointF& pt : c.points) {
            tMax = std::max(tMax, pt.x());
            temps << pt.y();
        }
    const Scale s = scaleOf(temps, area);
    drawAxes(p, s);
    p.drawText(QPointF(area.left() - 40, area.top() - 6), unit);
    QFontMetrics fm(p.font());
    // Six time labels, evenly spaced from 0 to the longest curve's end.
    for (int i = 0; i <= 5; ++i) {
        const double t = tMax * i / 5;
        const double x = area.left() + area.width() * i / 5;
        const QString text = QString::number(t, 'f', 0) + QStringLiteral(" s");
        p.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, area.bottom() + fm.height()), text);
    }
    for (qsizetype i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        QPainterPath path;
        for (qsizetype k = 0; k < c.points.size(); ++k) {
            const QPointF at(area.left() + c.points[k].x() / tMax * area.width(), s.y(c.points[k].y()));
            if (k == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.setPen(QPen(curveColour(int(i)), 1.5));
        p.drawPath(path);
        // Legend entries stack down the right side, one line height plus 4 px apart, each with a
        // sample of the curve's colour.
        const double y = area.top() + 10 + i * (fm.height() + 4);
        p.drawLine(QPointF(area.right() + 10, y), QPointF(area.right() + 34, y));
        p.setPen(Qt::black);
        // Long names are shortened in the middle to fit the space right of the plot.
        p.drawText(QPointF(area.right() + 40, y + fm.ascent() / 2.0 - 1),
                   fm.elidedText(c.name, Qt::ElideMiddle, int(size.width() - area.right() - 44)));
    }
    return image;
}

} // namespace HistoryCharts
