/*
 * Turns a profile row's set values into a chart image. PreviewProfile reads the row's cells into a
 * PreviewCurve and passes it to drawProfilePreview, which draws the axes and the set-value
 * polyline. drawPredictedCurves can then lay a model's Tc and Tb curves over the same image. Both
 * drawing functions derive their scales from the image size, T3 and timeSpan, so a caller must
 * give both the same curve and span, such as the one previewTimeSpan chose for the prediction.
 */
#include "profiles/profile_preview.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include "profiles/chart_axes.h"
#include "profiles/profile_table.h"
#include "shell/round_even.h"

namespace {

// Absurd values (a damaged file's T3 of -10 divides by zero) are held far outside the image,
// where the drawing clips them.
int pixel(double v)
{
    return roundEven(v, 100000);
}

} // namespace

void drawProfilePreview(QImage& image, const PreviewCurve& c, const QString& unitText, int timeSpan)
{
    if (image.isNull())
        return;
    QPainter p(&image);
    DrawChartAxes(p, image.rect(), unitText, c.T3, timeSpan);

    const int w = image.width();
    const int h = image.height();
    // Pixel row yb is 0 degrees, and ys fits T3 + 10 degrees into h - 23 pixels, leaving 5 above.
    // For h = 200 and T3 = 240, ys = 177 / 250 = 0.708, so 30 degrees lands at 182 - 21 = 161.
    const int yb = h - 18;
    // Both scales are kept as 32-bit floats, as the curve's coordinates depend on them.
    const float ys = static_cast<float>(double(h - 23) / (double(c.T3) + 10.0));
    // The plot starts at x = 20, and w - 25 pixels cover timeSpan seconds; w = 325 with 300 s
    // gives 1 pixel per second.
    const float xs = static_cast<float>(double(w - 25) / double(timeSpan));
    // Rises and the cooling run at a slope of tan 60°, about 1.73 degrees per second, so a rise
    // from 30 to 150 degrees spans about 69 s.
    const double k = std::tan(60.0 * M_PI / 180.0);
    auto Y = [&](double t) { return yb - pixel(t * double(ys)); };

    p.setPen(QPen(QColor(255, 0, 0), 0, Qt::SolidLine));
    int x2 = 0;
    // With S1 = 0 there is no T1 step: the curve rises straight from 30 degrees to T2.
    if (c.S1 != 0.0f) {
        const int x1 = 20 + pixel((double(c.T1) - 30.0) / k * double(xs));
        p.drawLine(20, Y(30), x1, Y(c.T1));
        x2 = x1 + pixel(double(xs) * double(c.S1));
        p.drawLine(x1, Y(c.T1), x2, Y(c.T2));
    } else {
        x2 = 20 + pixel((double(c.T2) - 30.0) / k * double(xs));
        p.drawLine(20, Y(30), x2, Y(c.T2));
    }
    const int x3 = x2 + pixel(double(xs) * double(c.S2));
    p.drawLine(x2, Y(c.T2), x3, Y(c.T3));
    const int x4 = x3 + pixel(double(xs) * double(c.S3));
    p.drawLine(x3, Y(c.T3), x4, Y(c.T3));
    p.drawLine(x4, Y(c.T3), x4 + pixel((double(c.T3) - 25.0) / k * double(xs)), yb - pixel(20.0 * double(ys)));
}

int previewTimeSpan(const PreviewPrediction& prediction)
{
    if (prediction.isEmpty())
        return 300;
    const double end = prediction.tc.last().x();
    // A NaN or infinite end, or one within the default 300 s, keeps the default axis.
    if (!std::isfinite(end) || end <= 300)
        return 300;
    // A prediction ending at 421 s gives ceil(421 / 60) = 8 minutes, so 480 s.
    return end >= MaxPreviewSpan ? MaxPreviewSpan : int(std::ceil(end / 60.0)) * 60;
}

void drawPredictedCurves(QImage& image, const PreviewCurve& c, const PreviewPrediction& prediction, int timeSpan)
{
    if (image.isNull() || prediction.isEmpty() || timeSpan <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int yb = h - 18;
    // The scales of drawProfilePreview, so that time 0 falls where the set value starts.
    const double ys = double(static_cast<float>(double(h - 23) / (double(c.T3) + 10.0)));
    const double xs = double(static_cast<float>(double(w - 25) / double(timeSpan)));
    // A T3 of -10 or below, or an image under 23 pixels high, makes ys infinite or not positive,
    // and nothing is drawn.
    if (!std::isfinite(ys) || !std::isfinite(xs) || ys <= 0)
        return;
    QPainter p(&image);
    // Inside the frame only: the labels at the left and bottom stay readable.
    const int right = w - 5;
    p.setClipRect(QRect(20, 0, right - 20 + 1, yb + 1));
    auto draw = [&](const QList<QPointF>& curve, const QColor& colour) {
        if (curve.size() < 2)
            return;
        QPolygonF line;
        line.reserve(curve.size());
        for (const QPointF& pt : curve)
            line << QPointF(20.0 + pt.x() * xs, yb - pt.y() * ys);
        p.setPen(QPen(colour, 1, Qt::DotLine));
        p.drawPolyline(line);
        // A curve cut at the right edge says so with an arrow where it leaves.
        const auto out = std::find_if(line.cbegin(), line.cend(), [&](const QPointF& pt) { return pt.x() > right; });
        // No arrow is drawn when the whole curve stays inside, or when even its first point lies
        // right of the frame.
        if (out == line.cend() || out == line.cbegin())
            return;
        const QPointF a = *(out - 1);
        const QPointF b = *out;
        // The height at x = right is interpolated between the last point inside and the first
        // point outside, then kept between the top margin and the baseline.
        const double y = std::clamp(a.y() + (b.y() - a.y()) * (right - a.x()) / (b.x() - a.x()), 5.0, double(yb));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(right, y), QPointF(right - 6, y - 4), QPointF(right - 6, y + 4)}));
    };
    draw(prediction.tb, QColor(0, 200, 255));
    draw(prediction.tc, QColor(255, 230, 0));
}

void PreviewProfile(QImage& image, const ProfileTable& table, int dataRow, int timeSpan)
{
    PreviewCurve c;
    c.T1 = cellFloat(table.Cell(ProfileColumn::T1, dataRow));
    c.T2 = cellFloat(table.Cell(ProfileColumn::T2, dataRow));
    c.T3 = cellFloat(table.Cell(ProfileColumn::T3, dataRow));
    c.S1 = cellFloat(table.Cell(ProfileColumn::S1, dataRow));
    c.S2 = cellFloat(table.Cell(ProfileColumn::S2, dataRow));
    c.S3 = cellFloat(table.Cell(ProfileColumn::S3, dataRow));
    drawProfilePreview(image, c, cellText(table.Cell(ProfileColumn::Unit, dataRow)), timeSpan);
}

void drawPreviewStartupFrame(QImage& image)
{
    if (image.isNull())
        return;
    QPainter p(&image);
    DrawChartAxes(p, image.rect(), QStringLiteral("℃"), 10.0f);
}
