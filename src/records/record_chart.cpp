#include "records/record_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPainter>

#include "records/reference_curve.h"
#include "records/round_even.h"

namespace RecordChart {

namespace {

constexpr int W = Width;
constexpr int H = Height;
constexpr int b = Baseline;
const double kRamp = std::sqrt(3.0); // tan 60 degrees: the slope of heating and cooling ramps

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kPurple(128, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// A reference run: pale, broad tracks behind the run's curves, and the marks where the run
// left the band around it.
const QColor kReferenceTc(255, 170, 170);
const QColor kReferenceTb(170, 170, 255);
const QColor kOutside(255, 128, 0);
// Where the link measured nothing.
const QColor kGap(228, 228, 228);
const QColor kGapText(96, 96, 96);
constexpr int kOutsideTop = 2;
constexpr int kOutsideHeight = 6;

// Texts are placed by their top-left corner; opaque ones on the current fill colour.
void textAt(QPainter& p, int x, int top, const QString& text, bool opaque = true)
{
    p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.drawText(QPoint(x, top + p.fontMetrics().ascent()), text);
    p.setBackgroundMode(Qt::TransparentMode);
}

void textEndingAt(QPainter& p, int right, int top, const QString& text, bool opaque)
{
    textAt(p, right - p.fontMetrics().horizontalAdvance(text), top, text, opaque);
}

QPen pen(const QColor& c, int width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    // Square caps keep wide curve segments on the rasterizer's fast line path.
    return QPen(c, width, style, Qt::SquareCap, Qt::MiterJoin);
}

struct TimeAxis
{
    int scale;
    int spacing;
    int step;
};

TimeAxis timeAxisFor(float t)
{
    if (t <= 231)
        return {4, 80, 20};
    if (t <= 308)
        return {3, 75, 25};
    if (t <= 462)
        return {2, 80, 40};
    return {1, 80, 80};
}

void drawAxes(QPainter& p, const TimeAxis& axis, bool celsius, const ChartStyle& style)
{
    p.setPen(pen(style.hotTrack));
    for (int k = 0;; ++k) {
        const int x = LeftX + k * axis.spacing;
        if (x >= W - 50)
            break;
        p.drawLine(x, H - 150, x, H - 135);
        textAt(p, x, H - 135, QString::number(k * axis.step) + QLatin1Char('s'));
    }
    const QString unit = style.unitText(celsius);
    for (int k = 0;; ++k) {
        const int y = b - 43 * k;
        if (y <= 0)
            break;
        p.setPen(pen(style.hotTrack, 1, Qt::DotLine));
        p.drawLine(LeftX, y, W - 60, y);
        p.setPen(pen(style.hotTrack));
        textAt(p, 40, y - 5, QString::number((celsius ? 20 : 40) * k) + unit);
    }
}

void drawLegend(QPainter& p, const ChartStyle& style)
{
    if (style.language == Language::Chinese) {
        textAt(p, 38, H - 110, QStringLiteral("风扇"));
        textAt(p, 26, H - 85, QStringLiteral("真空泵"));
        textAt(p, 2, H - 60, QStringLiteral("顶部加热器"));
        textAt(p, 2, H - 35, QStringLiteral("底部加热器"));
    } else {
        textAt(p, 46, H - 110, QStringLiteral("fan"));
        textAt(p, 34, H - 85, QStringLiteral("pump"));
        textAt(p, 28, H - 60, QStringLiteral("Top-H"));
        textAt(p, 24, H - 35, QStringLiteral("Bott.-H"));
    }
}

// The theoretical profile drawn over the curves from the anchor where the station's step
// code changed.
class Overlay
{
public:
    Overlay(QPainter& p, const RecordHeader& h, int scale, double S) : m_p(p), m_h(h), m_scale(scale), m_S(S) {}

    void draw()
    {
        m_p.setPen(pen(kGrey));
        const double t0 = m_h.overlayTime;
        const int A = roundCoordinate(m_scale * t0) + LeftX;
        const double T1 = m_h.T1, T2 = m_h.T2, S1 = m_h.S1;
        if (m_h.overlayFromEntry == 1) {
            const int xs = A - roundCoordinate((T1 - 30) / kRamp * m_scale);
            if (xs > LeftX)
                line(xs, Y(30), A, Y(T1));
            else
                line(LeftX, b - roundCoordinate((T1 - kRamp * t0) * m_S), A, Y(T1));
            drop(A, T1);
            label("T1", A, T1);
            const int B = A + roundCoordinate(m_scale * S1);
            line(A, Y(T1), B, Y(T2));
            drop(B, T2);
            label("T2", B, T2);
            span("S1", A, B);
            fromT2(B);
        } else {
            const int xa = A - roundCoordinate(m_scale * S1);
            if (xa > LeftX) {
                line(A, Y(T2), xa, Y(T1));
                drop(xa, T1);
                label("T1", xa, T1);
                span("S1", xa, A);
                const int xs = xa - roundCoordinate((T1 - 30) / kRamp * m_scale);
                if (xs > LeftX)
                    line(xa, Y(T1), xs, Y(30));
                else
                    line(xa, Y(T1), LeftX, b - roundCoordinate((T1 - kRamp * (t0 - S1)) * m_S));
            } else {
                // xa <= 65 means the anchor lies within S1 of time 0; with S1 = 0 that is
                // only t0 = 0, where the ramp ends at T2 on the left margin.
                const double along = S1 != 0 ? (S1 - t0) / S1 : 1.0;
                line(A, Y(T2), LeftX, b - roundCoordinate((T2 - T1) * m_S * along + T1 * m_S));
            }
            drop(A, T2);
            label("T2", A, T2);
            fromT2(A);
        }
    }

private:
    int Y(double v) const { return b - roundCoordinate(v * m_S); }
    void line(int x1, int y1, int x2, int y2) { m_p.drawLine(x1, y1, x2, y2); }
    void drop(int x, double v)
    {
        m_p.setPen(pen(kGrey, 1, Qt::DotLine));
        m_p.drawLine(x, Y(v), x, b);
        m_p.setPen(pen(kGrey));
    }
    void label(const char* text, int x, double v) { textAt(m_p, x - 4, Y(v) - 18, QLatin1String(text)); }
    void span(const char* text, int xa, int xb)
    {
        m_p.drawLine(xa, H - 240, xb, H - 240);
        textAt(m_p, xa + (xb - xa) / 2 - 4, H - 246, QLatin1String(text));
    }
    // From T2 at B: the rise to T3 over S2, the hold over S3 and the cooling.
    void fromT2(int B)
    {
        const double T2 = m_h.T2, T3 = m_h.T3;
        const int C = B + roundCoordinate(m_scale * double(m_h.S2));
        line(B, Y(T2), C, Y(T3));
        drop(C, T3);
        label("T3", C, T3);
        span("S2", B, C);
        const int D = C + roundCoordinate(m_scale * double(m_h.S3));
        line(C, Y(T3), D, Y(T3));
        drop(D, T3);
        span("S3", C, D);
        line(D, Y(T3), D + roundCoordinate((T3 - 25) / kRamp * m_scale), b - roundCoordinate(20 * m_S));
    }

    QPainter& m_p;
    const RecordHeader& m_h;
    int m_scale;
    double m_S;
};

struct Band
{
    uint8_t RecordSample::*flag;
    int top;
    QColor colour;
};

const Band kBands[] = {
    {&RecordSample::fan, H - 105, kYellow},
    {&RecordSample::pump, H - 80, kAqua},
    {&RecordSample::topHeater, H - 55, kPurple},
    {&RecordSample::bottomHeater, H - 30, kGreen},
};
constexpr int kBandHeight = 6;

// The reach of a pen beyond a segment's end points, with room to spare.
int penReach(int lineWidth)
{
    return std::max(lineWidth, 1) + 1;
}

struct SegmentBox
{
    int left, top, right, bottom;

    SegmentBox(const QLine& l, int reach)
        : left(std::min(l.x1(), l.x2()) - reach)
        , top(std::min(l.y1(), l.y2()) - reach)
        , right(std::max(l.x1(), l.x2()) + reach)
        , bottom(std::max(l.y1(), l.y2()) + reach)
    {}
    bool meets(const SegmentBox& o) const
    {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// One-pixel lines written straight into an RGB32 image, with the pixels QPainter gives a
// 1-pixel solid pen with square caps and no antialiasing: with whole-pixel end points each
// line is on its own, one pixel for every row or column along its longer axis, from its
// start to its end, in 16.16 fixed point (the batched pixel test holds it to the painter). Lines with an end outside the image are
// left to QPainter, which clips them.
class ThinLines
{
public:
    explicit ThinLines(QImage* image)
        : m_bits(image && image->format() == QImage::Format_RGB32 ? reinterpret_cast<quint32*>(image->bits()) : nullptr)
        , m_perLine(image ? int(image->bytesPerLine() / 4) : 0)
        , m_width(image ? image->width() : 0)
        , m_height(image ? image->height() : 0)
    {}
    bool usable() const { return m_bits != nullptr; }

    // False, and nothing drawn, for a line this cannot draw.
    bool draw(const QLine& l, QRgb colour) const
    {
        int x1 = l.x1(), y1 = l.y1(), x2 = l.x2(), y2 = l.y2();
        if (!inside(x1, y1) || !inside(x2, y2))
            return false;
        const quint32 c = 0xff000000u | colour;
        const int dx = std::abs(x2 - x1);
        const int dy = std::abs(y2 - y1);
        if (dx == 0 && dy == 0) {
            m_bits[y1 * m_perLine + x1] = c;
            return true;
        }
        if (dx < dy) {
            if (y1 > y2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const qint64 inc = step(x2 - x1, y2 - y1);
            qint64 x = (qint64(x1) << 16) - (inc >> 1) + firstStep(inc);
            for (int y = y1; y <= y2; ++y, x += inc)
                m_bits[y * m_perLine + int(x >> 16)] = c;
        } else {
            if (x1 > x2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const qint64 inc = step(y2 - y1, x2 - x1);
            qint64 y = (qint64(y1) << 16) - (inc >> 1) + firstStep(inc);
            for (int x = x1; x <= x2; ++x, y += inc)
                m_bits[int(y >> 16) * m_perLine + x] = c;
        }
        return true;
    }

private:
    bool inside(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    // From half a pixel before the start to the first pixel's centre, rounded as the painter
    // rounds it: a whole step when the line rises along its axis, half a step (down) otherwise.
    static qint64 firstStep(qint64 inc) { return ((32 + (inc > 0 ? 32 : 0)) * inc) >> 6; }
    // The slope in 16.16, cut towards zero as the painter cuts it.
    static qint64 step(int along, int across) { return (qint64(along) * 64 * 65536) / (qint64(across) * 64); }

    quint32* m_bits;
    int m_perLine;
    int m_width;
    int m_height;
};

// The curves of samples 0 .. end - 1. Segment by segment the order is tc, tb, tc, tb, ..., so
// where Tc and Tb cross, a Tc segment lies over the Tb segments before it and under its own
// and later ones. Drawing all Tc segments of a batch and then all its Tb segments gives the
// same pixels as long as no Tc segment touches an earlier Tb segment of the same batch; a
// batch therefore ends before such a segment. Lines of one colour do not change each
// other's pixels, so within a batch their order does not matter.
template <typename X, typename Y>
void drawCurves(QPainter& p, QImage* image, const QList<RecordSample>& s, int end, const X& x, const Y& y,
                const QPen& tcPen, const QPen& tbPen, int lineWidth)
{
    const int reach = penReach(lineWidth);
    // A 1-pixel pen on the chart's own image is drawn directly, the rest by the painter.
    const ThinLines thin(lineWidth == 1 ? image : nullptr);
    std::vector<QLine> left; // the lines ThinLines leaves to the painter
    const auto drawLines = [&](const std::vector<QLine>& lines, const QPen& pen) {
        p.setPen(pen);
        if (!thin.usable()) {
            p.drawLines(lines.data(), int(lines.size()));
            return;
        }
        left.clear();
        const QRgb colour = pen.color().rgb();
        for (const QLine& l : lines)
            if (!thin.draw(l, colour))
                left.push_back(l);
        if (!left.empty())
            p.drawLines(left.data(), int(left.size()));
    };
    std::vector<QLine> tc;
    std::vector<QLine> tb;
    std::vector<SegmentBox> tbBoxes; // of the batch's Tb segments, in order
    tc.reserve(size_t(end));
    tb.reserve(size_t(end));
    tbBoxes.reserve(size_t(end));
    const auto flush = [&] {
        if (tc.empty())
            return;
        drawLines(tc, tcPen);
        drawLines(tb, tbPen);
        tc.clear();
        tb.clear();
        tbBoxes.clear();
    };
    int x0 = x(0);
    int tc0 = y(s[0].tc);
    int tb0 = y(s[0].tb);
    for (int i = 1; i < end; ++i) {
        const int x1 = x(i);
        const int tc1 = y(s[i].tc);
        const int tb1 = y(s[i].tb);
        const QLine tcLine(x0, tc0, x1, tc1);
        const SegmentBox tcBox(tcLine, reach);
        // x never decreases, so the Tb segments that may be in reach are the last ones: the
        // search stops at the first one wholly left of this Tc segment.
        for (auto tbBox = tbBoxes.rbegin(); tbBox != tbBoxes.rend() && tbBox->right >= tcBox.left; ++tbBox) {
            if (tbBox->meets(tcBox)) {
                flush();
                break;
            }
        }
        const QLine tbLine(x0, tb0, x1, tb1);
        tc.push_back(tcLine);
        tb.push_back(tbLine);
        tbBoxes.emplace_back(tbLine, reach);
        x0 = x1;
        tc0 = tc1;
        tb0 = tb1;
    }
    flush();
}

void drawSamples(QPainter& p, QImage* image, const Recording& record, double interval, int scale, double S,
                 const ChartStyle& style, Segments segments)
{
    const QList<RecordSample>& s = record.samples;
    const int n = s.size();
    if (n < 2)
        return;
    const auto x = [&](int i) { return roundCoordinate(double(i * scale) * interval) + LeftX; };
    const auto y = [&](float v) { return roundCoordinate(b - v * S); };
    const QPen tcPen = pen(kRed, style.lineWidth);
    const QPen tbPen = pen(kBlue, style.lineWidth);

    // Segment by segment: Tc, Tb, then the band cells under it, for the first `count` samples.
    const auto drawEverySegment = [&](int count) {
        for (int i = 1; i < count; ++i) {
            const int x0 = x(i - 1), x1 = x(i);
            p.setPen(tcPen);
            p.drawLine(x0, y(s[i - 1].tc), x1, y(s[i].tc));
            p.setPen(tbPen);
            p.drawLine(x0, y(s[i - 1].tb), x1, y(s[i].tb));
            for (const Band& band : kBands)
                p.fillRect(QRect(x0, band.top, x1 - x0, kBandHeight), s[i].*(band.flag) ? band.colour : kWhite);
        }
    };

    if (segments == Segments::Every) {
        drawEverySegment(n);
        return;
    }

    // x grows with i, so every segment from the first one starting right of the image (and
    // beyond the reach of the pen) is invisible.
    const int limit = W + style.lineWidth + 2;
    int end = 1;
    while (end < n && x(end - 1) <= limit)
        ++end;

    // Curves and bands may be drawn apart only when no curve reaches down into the bands,
    // which temperatures at or above zero never do; a record with negative values from a
    // foreign file keeps the segment-by-segment order.
    const int bandsTop = H - 105;
    bool separable = true;
    for (int i = 0; i < end && separable; ++i)
        separable = y(s[i].tc) + style.lineWidth + 2 < bandsTop && y(s[i].tb) + style.lineWidth + 2 < bandsTop;

    if (!separable) {
        drawEverySegment(end);
        return;
    }

    drawCurves(p, image, s, end, x, y, tcPen, tbPen, style.lineWidth);
    for (const Band& band : kBands) {
        int runStart = x(0);
        uint8_t runFlag = s[1].*(band.flag);
        for (int i = 2; i <= end; ++i) {
            if (i < end && s[i].*(band.flag) == runFlag)
                continue;
            const int runEnd = x(i - 1);
            p.fillRect(QRect(runStart, band.top, runEnd - runStart, kBandHeight), runFlag ? band.colour : kWhite);
            if (i < end) {
                runStart = runEnd;
                runFlag = s[i].*(band.flag);
            }
        }
    }
}

void drawDots(QPainter& p, const Recording& record, int scale)
{
    p.setPen(pen(kBlack));
    for (const AnalysisDot& d : record.dots) {
        const int xd = roundCoordinate(scale * double(d.time) + LeftX);
        p.drawLine(xd, b, xd, 30);
        textEndingAt(p, xd + 28, 90, QStringLiteral("time:"), false);
        textEndingAt(p, xd + 60, 90, QString::number(d.time, 'f', 1), false);
        textEndingAt(p, xd + 28, 105, QStringLiteral("TC:"), false);
        textEndingAt(p, xd + 60, 105, QString::number(d.tc, 'f', 1), false);
        textEndingAt(p, xd + 28, 120, QStringLiteral("Tb:"), false);
        textEndingAt(p, xd + 60, 120, QString::number(d.tb, 'f', 1), false);
    }
}

int referenceWidth(const ChartStyle& style)
{
    return style.lineWidth + 2;
}

// A curve's segments, with the stretches along one axis filled as rectangles. The painter
// fills a short segment along an axis, or a point, as the rectangle around its ends widened
// by the pen: width / 2 pixels before, (width - 1) / 2 after. Consecutive such segments in
// one pixel column, as a reference sampled finer than the time scale has, are therefore
// filled as one rectangle, and so are those along one row, as a flat stretch has. That holds
// wherever the pen's edges fall between pixel centres, at an even width. At an odd width they
// fall on pixel centres and the painter rounds them either way by the line's length and
// place: along rows at any odd width, along columns near the image's edges and at widths
// from 7. Such segments go to the painter as they are, like all others. The pixel tests of
// the reference hold this to the painter at the widths the Line setting gives.
class AxisRuns
{
public:
    explicit AxisRuns(int penWidth)
        : m_before(penWidth / 2)
        , m_after((penWidth - 1) / 2)
        , m_columns(penWidth % 2 == 0 || penWidth <= 5)
        , m_rows(penWidth % 2 == 0)
    {}

    void add(const QLine& l)
    {
        const int x1 = l.x1(), y1 = l.y1(), x2 = l.x2(), y2 = l.y2();
        Run kind = Run::None;
        if (std::abs(x2 - x1) <= kLongest && std::abs(y2 - y1) <= kLongest && inside(x1, y1) && inside(x2, y2)) {
            if (x1 == x2 && y1 == y2 && m_columns)
                kind = Run::Point;
            else if (x1 == x2 && m_columns)
                kind = Run::Column;
            else if (y1 == y2 && m_rows)
                kind = Run::Row;
        }
        if (kind == Run::None) {
            finish();
            lines.push_back(l);
            return;
        }
        // Joined only where it goes on from the run, so that the run stays one stretch.
        if (m_run != Run::None && x1 >= m_left && x1 <= m_right && y1 >= m_top && y1 <= m_bottom
            && joins(kind, x1, y1)) {
            m_left = std::min({m_left, x1, x2});
            m_right = std::max({m_right, x1, x2});
            m_top = std::min({m_top, y1, y2});
            m_bottom = std::max({m_bottom, y1, y2});
            if (m_run == Run::Point)
                m_run = kind;
            return;
        }
        finish();
        m_run = kind;
        m_left = std::min(x1, x2);
        m_right = std::max(x1, x2);
        m_top = std::min(y1, y2);
        m_bottom = std::max(y1, y2);
    }

    void finish()
    {
        if (m_run != Run::None)
            rects.emplace_back(QPoint(m_left - m_before, m_top - m_before),
                               QPoint(m_right + m_after, m_bottom + m_after));
        m_run = Run::None;
    }

    std::vector<QLine> lines;
    std::vector<QRect> rects;

private:
    enum class Run { None, Point, Column, Row };
    // The longest segment joined: short ones were checked against the painter.
    static constexpr int kLongest = 64;

    // Off the image's edges, where the painter cuts lines.
    static constexpr int kEdge = 8;

    static bool inside(int x, int y) { return x >= kEdge && x < W - kEdge && y >= kEdge && y < H - kEdge; }
    bool joins(Run kind, int x1, int y1) const
    {
        switch (m_run) {
        case Run::Point:
            return true;
        case Run::Column:
            return (kind == Run::Column || kind == Run::Point) && x1 == m_left;
        case Run::Row:
            return (kind == Run::Row || kind == Run::Point) && y1 == m_top;
        case Run::None:
            break;
        }
        return false;
    }

    int m_before;
    int m_after;
    bool m_columns;
    bool m_rows;
    Run m_run = Run::None;
    // The end points of the run's segments lie within these.
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
};

// Opaque rectangles written straight into the chart's RGB32 image or a premultiplied layer,
// cut to it; through the painter into any other.
void fillRects(QPainter& p, QImage* image, const std::vector<QRect>& rects, const QColor& colour)
{
    if (!image || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        || colour.alpha() != 255) {
        for (const QRect& r : rects)
            p.fillRect(r, colour);
        return;
    }
    const QRect whole = image->rect();
    const quint32 c = 0xff000000u | colour.rgb();
    quint32* bits = reinterpret_cast<quint32*>(image->bits());
    const qsizetype perLine = image->bytesPerLine() / 4;
    for (const QRect& r : rects) {
        const QRect cut = r & whole;
        for (int y = cut.top(); y <= cut.bottom() && !cut.isEmpty(); ++y)
            std::fill_n(bits + y * perLine + cut.left(), cut.width(), c);
    }
}

// The reference's curves from time 0, as far as they reach into the image: Tb first, so
// Tc lies over it where they cross. Stretches along a pixel column or row are filled as one
// rectangle (AxisRuns), which saves the painter most of its work on a long reference.
void drawReference(QPainter& p, QImage* image, const ReferenceCurve& reference, int scale, double S,
                   const ChartStyle& style, Segments segments)
{
    const QList<RecordSample>& s = reference.samples();
    if (s.size() < 2)
        return;
    const int width = referenceWidth(style);
    const QPen tcPen = pen(kReferenceTc, width);
    const QPen tbPen = pen(kReferenceTb, width);
    const auto x = [&](int i) { return roundCoordinate(double(s[i].time) * scale) + LeftX; };
    const auto y = [&](float v) { return roundCoordinate(b - v * S); };
    if (segments == Segments::Every) {
        p.setPen(tbPen);
        for (int i = 1; i < s.size(); ++i)
            p.drawLine(x(i - 1), y(s[i - 1].tb), x(i), y(s[i].tb));
        p.setPen(tcPen);
        for (int i = 1; i < s.size(); ++i)
            p.drawLine(x(i - 1), y(s[i - 1].tc), x(i), y(s[i].tc));
        return;
    }
    // x grows with i, so no segment from the first one starting beyond the pen's reach right
    // of the image is seen.
    const int limit = W + width + 2;
    AxisRuns tc(width);
    AxisRuns tb(width);
    int x0 = x(0);
    int tc0 = y(s[0].tc);
    int tb0 = y(s[0].tb);
    for (int i = 1; i < s.size() && x0 <= limit; ++i) {
        const int x1 = x(i);
        const int tc1 = y(s[i].tc);
        const int tb1 = y(s[i].tb);
        tc.add(QLine(x0, tc0, x1, tc1));
        tb.add(QLine(x0, tb0, x1, tb1));
        x0 = x1;
        tc0 = tc1;
        tb0 = tb1;
    }
    // One colour's lines and rectangles do not change each other's pixels, whatever the order.
    const auto draw = [&](AxisRuns& runs, const QPen& curvePen) {
        runs.finish();
        p.setPen(curvePen);
        p.drawLines(runs.lines.data(), int(runs.lines.size()));
        fillRects(p, image, runs.rects, curvePen.color());
    };
    draw(tb, tbPen);
    draw(tc, tcPen);
}

// Along the top of the chart, the stretches of the run outside the reference's band.
void drawExcursions(QPainter& p, const Recording& record, double interval, int scale, const ChartStyle& style)
{
    if (style.referenceBand <= 0 || record.samples.size() < 1)
        return;
    const auto x = [&](int i) { return roundCoordinate(double(i * scale) * interval) + LeftX; };
    // The samples up to the first one right of the image.
    int end = 1;
    while (end < record.samples.size() && x(end - 1) <= W)
        ++end;
    for (const BandExcursion& e : bandExcursions(record.samples, *style.reference, style.referenceBand, end)) {
        // From the first sample outside to the last, both included.
        const int x0 = x(e.first);
        const int x1 = x(e.last);
        p.fillRect(QRect(x0, kOutsideTop, x1 - x0 + 1, kOutsideHeight), kOutside);
    }
}

// Top right: the reference's name, its two curves and, with a band, the mark for leaving it.
void drawReferenceLegend(QPainter& p, const ReferenceCurve& reference, bool celsius, const ChartStyle& style)
{
    const bool chinese = style.language == Language::Chinese;
    const int left = W - 250;
    const int lineTop = 12;
    const int rowHeight = 16;
    const auto sample = [&](int row, const QColor& colour, int width, const QString& text) {
        const int top = lineTop + row * rowHeight;
        const int mid = top + p.fontMetrics().ascent() / 2 + 2;
        if (width > 0) {
            p.setPen(pen(colour, width));
            p.drawLine(left + 2, mid, left + 24, mid);
        } else {
            p.fillRect(QRect(left + 2, mid - kOutsideHeight / 2, 23, kOutsideHeight), colour);
        }
        p.setPen(pen(kBlack));
        textAt(p, left + 32, top, text);
    };
    p.setPen(pen(kBlack));
    textAt(p, left + 2, lineTop,
           (chinese ? QStringLiteral("参考：") : QStringLiteral("Reference: ")) + reference.name());
    sample(1, kReferenceTc, referenceWidth(style),
           chinese ? QStringLiteral("参考 Tc") : QStringLiteral("reference Tc"));
    sample(2, kReferenceTb, referenceWidth(style),
           chinese ? QStringLiteral("参考 Tb") : QStringLiteral("reference Tb"));
    if (style.referenceBand > 0) {
        const QString band =
            QStringLiteral("±") + QString::number(style.referenceBand, 'g', 4) + style.unitText(celsius);
        sample(3, kOutside, 0, chinese ? QStringLiteral("超出 ") + band : QStringLiteral("outside ") + band);
    }
}

// Behind the curves, the gaps a lost link left: stretches of samples marked stale (the link
// measured nothing) of at least two samples and a second, from the last real sample before
// them to the first one after; named where there is room. A single stale sample now and then
// (a poll that came a tick after its sample) is no gap and is not marked, so a record
// without gaps is drawn as before.
void drawGaps(QPainter& p, const Recording& record, double interval, int scale, const ChartStyle& style)
{
    const QList<RecordSample>& s = record.samples;
    const int n = s.size();
    const auto x = [&](int i) { return roundCoordinate(double(i * scale) * interval) + LeftX; };
    const QString text = style.language == Language::Chinese ? QStringLiteral("无数据") : QStringLiteral("no data");
    for (int i = 1; i < n && x(i - 1) <= W; ++i) {
        if (!s[i].stale)
            continue;
        int last = i;
        while (last + 1 < n && s[last + 1].stale)
            ++last;
        const int count = last - i + 1;
        if (count < 2 || count * interval < 1.0) {
            i = last;
            continue;
        }
        const int x0 = x(i - 1);
        const int x1 = x(std::min(last + 1, n - 1));
        p.fillRect(QRect(x0, 0, std::max(x1 - x0, 1), b), kGap);
        if (p.fontMetrics().horizontalAdvance(text) + 6 <= x1 - x0) {
            p.setPen(pen(kGapText));
            textAt(p, x0 + 3, b - 18, text, false);
        }
        i = last;
    }
}

} // namespace

QImage newImage()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

int timeScaleFor(float lastTime)
{
    return timeAxisFor(lastTime).scale;
}

double verticalScale(bool celsius)
{
    return celsius ? 2.15 : 1.075;
}

void ReferenceLayer::draw(QPainter& p, QImage& image, const ReferenceCurve& reference, int timeScale, double S,
                          const ChartStyle& style)
{
    if (image.size() != QSize(W, H) || image.format() != QImage::Format_RGB32) {
        drawReference(p, &image, reference, timeScale, S, style, Segments::Visible);
        return;
    }
    const Key key{reference.key(), timeScale, S, referenceWidth(style)};
    if (!m_valid || !(key == m_key)) {
        clear();
        QImage layer(W, H, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing, false);
            drawReference(lp, &layer, reference, timeScale, S, style, Segments::Visible);
        }
        for (int y = 0; y < H && !m_direct; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(layer.constScanLine(y));
            for (int x = 0; x < W;) {
                const quint32 c = row[x];
                if (qAlpha(c) == 0) {
                    ++x;
                    continue;
                }
                if (qAlpha(c) != 255) {
                    // Blended pixels would depend on what lies under them.
                    m_direct = true;
                    break;
                }
                int end = x + 1;
                while (end < W && row[end] == c)
                    ++end;
                m_spans.push_back({y, x, end - x, c});
                x = end;
            }
        }
        if (m_direct)
            m_spans = std::vector<Span>();
        m_key = key;
        m_valid = true;
        ++m_draws;
    }
    if (m_direct) {
        drawReference(p, &image, reference, timeScale, S, style, Segments::Visible);
        return;
    }
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    const qsizetype perLine = image.bytesPerLine() / 4;
    for (const Span& span : m_spans)
        std::fill_n(bits + span.row * perLine + span.left, span.length, span.colour);
}

void ReferenceLayer::clear()
{
    m_valid = false;
    m_direct = false;
    m_spans = std::vector<Span>();
}

namespace {

int drawChart(QImage& image, const Recording& record, float interval, const ChartStyle& style, Segments segments,
              ReferenceLayer* layer)
{
    image.fill(kWhite);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(9);
    p.setFont(font);
    p.setBackground(kWhite);
    p.setBackgroundMode(Qt::TransparentMode);

    const ReferenceCurve* reference = style.reference && !style.reference->isEmpty() ? style.reference.get() : nullptr;
    // With a reference the time axis spans it too, so the way ahead of the run shows.
    const TimeAxis axis =
        timeAxisFor(reference ? std::max(record.lastTime(), float(reference->lastTime())) : record.lastTime());
    const bool celsius = record.isCelsius();
    const double S = verticalScale(celsius);

    drawGaps(p, record, interval, axis.scale, style);
    drawAxes(p, axis, celsius, style);
    drawLegend(p, style);
    if (reference && layer)
        layer->draw(p, image, *reference, axis.scale, S, style);
    else if (reference)
        drawReference(p, &image, *reference, axis.scale, S, style, segments);
    if (record.header.overlayOn == 1)
        Overlay(p, record.header, axis.scale, S).draw();
    drawSamples(p, &image, record, interval, axis.scale, S, style, segments);
    p.setFont(font);
    drawDots(p, record, axis.scale);
    if (reference) {
        drawExcursions(p, record, interval, axis.scale, style);
        drawReferenceLegend(p, *reference, celsius, style);
    }
    return axis.scale;
}

} // namespace

int DrawChart(QImage& image, const Recording& record, float interval, const ChartStyle& style, Segments segments)
{
    return drawChart(image, record, interval, style, segments, nullptr);
}

int DrawChart(QImage& image, const Recording& record, float interval, const ChartStyle& style, ReferenceLayer& layer)
{
    return drawChart(image, record, interval, style, Segments::Visible, &layer);
}

int DrawAxes(QPainter& p, float lastTime, bool celsius, const ChartStyle& style)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(9);
    p.setFont(font);
    p.setBackground(kWhite);
    p.setBackgroundMode(Qt::TransparentMode);
    const TimeAxis axis = timeAxisFor(lastTime);
    drawAxes(p, axis, celsius, style);
    return axis.scale;
}

namespace {

// The readout's texts: right-aligned at the two columns, blank beyond the samples, where the
// values are 0.
struct Readout
{
    QString tcText;
    QString tbText;
    QString timeText;

    explicit Readout(const Recording& record, const Cursor& cursor)
    {
        const bool onSample = cursor.sample >= 0 && cursor.sample < record.samples.size();
        tcText = onSample ? QString::number(cursor.tc, 'f', 1) : QString();
        tbText = onSample ? QString::number(cursor.tb, 'f', 1) : QString();
        timeText = QString::number(double(cursor.time), 'f', 1);
    }
};

int cursorLineBottom(const QSize& surface)
{
    return roundCoordinate(b / (double(Height) / surface.height()));
}

void drawCursor(QPainter& p, const QSize& surface, const Recording& record, const Cursor& cursor,
                const ChartStyle& style)
{
    p.setPen(QPen(kBlack, 1));
    p.drawLine(cursor.x, cursorLineBottom(surface), cursor.x, 20);
    p.fillRect(QRect(cursor.x + 5, 85, 84, 50), style.buttonFace);

    const Readout r(record, cursor);
    p.setBackground(style.buttonFace);
    textEndingAt(p, cursor.x + 28, 90, QStringLiteral("time:"), true);
    textEndingAt(p, cursor.x + 60, 90, r.timeText, true);
    textEndingAt(p, cursor.x + 28, 105, QStringLiteral("TC:"), true);
    textEndingAt(p, cursor.x + 60, 105, r.tcText, true);
    textEndingAt(p, cursor.x + 28, 120, QStringLiteral("Tb:"), true);
    textEndingAt(p, cursor.x + 60, 120, r.tbText, true);
}

} // namespace

void placeCursor(Cursor& cursor, const QSize& surface, const Recording& record, float interval, int timeScale)
{
    if (surface.isEmpty())
        return;
    const double sx = double(Width) / surface.width();
    cursor.x = std::clamp(
        cursor.mouseX, cursorLeftLimit(surface.width()),
        std::max(cursorLeftLimit(surface.width()), cursorRightLimit(surface.width(), record, interval, timeScale)));
    const int p = timeScale > 0 ? timeScale : 1;
    cursor.time = roundCoordinate((cursor.x * sx - LeftX) / p);
    const int j = interval > 0 ? roundCoordinate(cursor.time / double(interval)) : 0;
    cursor.time = roundCoordinate(double(interval) * j);
    cursor.x = roundCoordinate((cursor.time * double(p) + LeftX) / sx);
    cursor.sample = j;
    if (j >= 0 && j < record.samples.size()) {
        cursor.tc = record.samples[j].tc;
        cursor.tb = record.samples[j].tb;
    } else {
        cursor.tc = 0;
        cursor.tb = 0;
    }
}

int cursorLeftLimit(int surfaceWidth)
{
    return roundCoordinate(LeftX / (double(Width) / surfaceWidth));
}

int cursorRightLimit(int surfaceWidth, const Recording& record, float interval, int timeScale)
{
    const int n = record.samples.size();
    int x = n > 0 ? roundCoordinate(double((n - 1) * timeScale) * interval) + LeftX : LeftX;
    // A long recording runs off the image; the cursor stays on it.
    x = std::min(x, Width - 1);
    return roundCoordinate(x / (double(Width) / surfaceWidth));
}

namespace {

// The stretch's fixed columns. The filtered stretch steps from the left end of every run of
// pixels it fills; runs that begin at the same places give the same pixels.
constexpr int kColumn = 128;

} // namespace

QRect presentedArea(const QRect& exposed, const QSize& surface)
{
    const QRect whole(QPoint(0, 0), surface);
    const QRect area = exposed.isEmpty() ? whole : exposed & whole;
    if (area.isEmpty())
        return area;
    const int left = area.left() / kColumn * kColumn;
    const int right = std::min((area.right() / kColumn + 1) * kColumn, surface.width()) - 1;
    return QRect(QPoint(left, area.top()), QPoint(right, area.bottom()));
}

namespace {

// The chart stretched onto `area` of the surface, without the cursor.
void stretchChart(QPainter& p, const QSize& surface, const QImage& chart, const QRect& area)
{
    const QRect whole(QPoint(0, 0), surface);
    p.save();
    p.fillRect(area, kWhite);
    // Filtered, so one-pixel grid lines and texts survive a chart shrunk to a small window.
    p.setRenderHint(QPainter::SmoothPixmapTransform, surface != chart.size());
    for (int x = area.left(); x <= area.right(); x += kColumn) {
        p.setClipRect(QRect(x, area.top(), kColumn, area.height()) & area);
        p.drawImage(whole, chart);
    }
    p.restore();
}

// The cursor placed and drawn within `area`, when it is on.
void presentCursor(QPainter& p, const QSize& surface, const Recording& record, float interval, int timeScale,
                   Cursor& cursor, const ChartStyle& style, const QRect& area)
{
    if (!cursor.on)
        return;
    p.save();
    p.setClipRect(area);
    placeCursor(cursor, surface, record, interval, timeScale);
    drawCursor(p, surface, record, cursor, style);
    p.restore();
}

} // namespace

void PresentChart(QPainter& p, const QSize& surface, const QImage& chart, const Recording& record, float interval,
                  int timeScale, Cursor& cursor, const ChartStyle& style, const QRect& exposed)
{
    if (surface.isEmpty())
        return;
    const QRect area = presentedArea(exposed, surface);
    if (area.isEmpty())
        return;
    stretchChart(p, surface, chart, area);
    presentCursor(p, surface, record, interval, timeScale, cursor, style, area);
}

QRect cursorArea(const Cursor& cursor, const QSize& surface, const Recording& record, const QFont& font)
{
    if (!cursor.on || surface.isEmpty())
        return QRect();
    const QFontMetrics fm(font);
    const Readout r(record, cursor);
    int left = cursor.x;
    for (const QString& t : {QStringLiteral("time:"), QStringLiteral("TC:"), QStringLiteral("Tb:")})
        left = std::min(left, cursor.x + 28 - fm.horizontalAdvance(t));
    for (const QString& t : {r.timeText, r.tcText, r.tbText})
        left = std::min(left, cursor.x + 60 - fm.horizontalAdvance(t));
    const int lineBottom = cursorLineBottom(surface);
    const int top = std::min({20, lineBottom, 85});
    const int bottom = std::max({20, lineBottom, 134, 120 + fm.height()});
    // Room for glyphs that reach past their advance.
    const int margin = 2 + fm.height() / 4;
    return QRect(QPoint(left - margin, top - margin), QPoint(cursor.x + 88 + margin, bottom + margin));
}

void KeptSurface::present(QPainter& p, const QSize& surface, const QImage& chart, const Recording& record,
                          float interval, int timeScale, Cursor& cursor, const ChartStyle& style, const QRect& exposed,
                          const QRect& keep)
{
    if (surface.isEmpty())
        return;
    const QRect area = presentedArea(exposed, surface);
    if (area.isEmpty())
        return;
    if (surface != m_surface || chart.cacheKey() != m_chartKey) {
        m_rect = QRect();
        m_surface = surface;
        m_chartKey = chart.cacheKey();
    }
    if (!m_rect.contains(area)) {
        const QRect kept = keep.isEmpty() ? QRect() : presentedArea(keep, surface);
        if (!kept.contains(area)) {
            // Not worth keeping: painted as it is.
            stretchChart(p, surface, chart, area);
            presentCursor(p, surface, record, interval, timeScale, cursor, style, area);
            return;
        }
        if (m_image.width() < kept.width() || m_image.height() < kept.height())
            m_image = QImage(kept.size().expandedTo(m_image.size()), QImage::Format_RGB32);
        QPainter k(&m_image);
        k.translate(-kept.topLeft());
        stretchChart(k, surface, chart, kept);
        m_rect = kept;
    }
    p.drawImage(area.topLeft(), m_image, area.translated(-m_rect.topLeft()));
    presentCursor(p, surface, record, interval, timeScale, cursor, style, area);
}

void KeptSurface::clear()
{
    m_rect = QRect();
    m_image = QImage();
}

} // namespace RecordChart
