#pragma once

#include <vector>

#include <QImage>
#include <QRect>
#include <QSize>

#include "records/chart_style.h"
#include "records/recording.h"

class QFont;
class QPainter;

// The curve chart of a record: drawn complete into a fixed 1024 x 768 image, which is then
// stretched onto the window; only the analysis cursor is drawn afterwards, in window pixels.
namespace RecordChart {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Baseline = Height - 140; // temperature 0
constexpr int LeftX = 65;              // time 0

// A white 1024 x 768 image at 96 dpi, so 9-point texts are 12 pixels high.
QImage newImage();

// Pixels per second for a record whose last sample is at `lastTime`.
int timeScaleFor(float lastTime);
// Pixels per degree.
double verticalScale(bool celsius);

// Visible: samples right of the image are skipped, equal band cells filled as one and the
// reference's segments along one pixel column or row joined; Every: each segment and cell
// on its own. Both give the same pixels.
enum class Segments { Visible, Every };

// The reference's curves drawn once and kept for the draws that follow: a record window
// redraws its chart on every sample, while the reference changes only with the time scale,
// the unit, the Line setting or another reference. The curves are kept as the stretches of
// equal pixels along each row they cover, and written into the chart image where they would
// be drawn; they are drawn again when any of these changed. Their pens are opaque and drawn
// without antialiasing, so the kept pixels are those a draw gives.
class ReferenceLayer
{
public:
    // The reference's curves on the chart `painter` draws into `image`, at `timeScale`
    // pixels a second and `verticalScale` pixels a degree, with the Line setting of `style`:
    // from the kept layer when it was drawn for these, else drawn into it first. An image
    // other than a newImage() gets the curves drawn straight onto it.
    void draw(QPainter& painter, QImage& image, const ReferenceCurve& reference, int timeScale, double verticalScale,
              const ChartStyle& style);
    // Lets the kept curves go; the next draw draws them again.
    void clear();
    // How many times the curves were drawn into the layer.
    int drawCount() const { return m_draws; }

private:
    struct Key
    {
        quint64 reference = 0;
        int scale = 0;
        double verticalScale = 0;
        int penWidth = 0;
        bool operator==(const Key& o) const
        {
            return reference == o.reference && scale == o.scale && verticalScale == o.verticalScale
                   && penWidth == o.penWidth;
        }
    };
    // `length` pixels of one colour from `left` on row `row`.
    struct Span
    {
        int row;
        int left;
        int length;
        quint32 colour;
    };
    bool m_valid = false;
    Key m_key;
    std::vector<Span> m_spans;
    // Some pixel of the curves was not opaque: they are drawn on every draw instead.
    bool m_direct = false;
    int m_draws = 0;
};

// Draws the whole chart into `image` (see newImage) and returns the time scale used.
// `interval` is the sampling interval used for drawing (Recording::drawingInterval).
int DrawChart(QImage& image, const Recording& record, float interval, const ChartStyle& style,
              Segments segments = Segments::Visible);
// The same pixels, with the reference's curves taken from `layer` when it holds them for
// this chart, and kept there otherwise.
int DrawChart(QImage& image, const Recording& record, float interval, const ChartStyle& style, ReferenceLayer& layer);

// The chart's time and temperature axes alone, for charts of other kinds drawn on the same
// grid: the time axis reaches `lastTime`. `painter` is on a newImage(); its font is set to
// the chart's. Returns the time scale (pixels per second).
int DrawAxes(QPainter& painter, float lastTime, bool celsius, const ChartStyle& style);

// The analysis cursor. The mouse sets `mouseX` (surface pixels); placing it on a surface
// holds it between the limits and snaps it to a sample at a whole second, giving `x`, and
// `time`, `tc` and `tb` of that sample. They keep their values while the cursor is off.
struct Cursor
{
    bool on = false;
    int mouseX = 0;
    int x = 0;
    int time = 0;
    float tc = 0;
    float tb = 0;
    int sample = -1; // the sample index it snapped to, beyond the record when blank
};

// Places the cursor on a surface of `surface` size (whether it is on or not).
void placeCursor(Cursor& cursor, const QSize& surface, const Recording& record, float interval, int timeScale);

// Stretches the chart image onto a surface of `surface` size and, when it is on, places the
// cursor and draws it with its readout. Only the part of the surface given by
// presentedArea(exposed) is painted: a zoomed surface is far larger than what the window
// shows. The stretch is computed in columns of fixed place on the surface, so a pixel comes
// out the same whichever part is painted; paint onto a surface or an image of your own,
// not through a window's clip, which would cut the columns elsewhere.
void PresentChart(QPainter& painter, const QSize& surface, const QImage& chart, const Recording& record, float interval,
                  int timeScale, Cursor& cursor, const ChartStyle& style, const QRect& exposed = QRect());
// The part of the surface PresentChart paints for `exposed` (all of it when empty): the
// exposed part widened to whole columns.
QRect presentedArea(const QRect& exposed, const QSize& surface);
// The cursor's limits in surface pixels: time 0 on the left, the last sample on the right
// (time 0 without samples), converted with the stretch of `surfaceWidth`.
// The part of the surface the placed cursor and its readout cover, drawn with `font`; empty
// while it is off.
QRect cursorArea(const Cursor& cursor, const QSize& surface, const Recording& record, const QFont& font);

// The chart stretched onto a surface, kept for the part of it worth keeping (what a window
// shows), so that moving the cursor only paints the cursor again. present() gives the pixels
// PresentChart gives; the kept part is made again when the chart image (its cacheKey) or the
// surface's size changed, or when a paint needs more of the surface than is kept and lies
// within `keep`.
class KeptSurface
{
public:
    void present(QPainter& painter, const QSize& surface, const QImage& chart, const Recording& record, float interval,
                 int timeScale, Cursor& cursor, const ChartStyle& style, const QRect& exposed, const QRect& keep);
    // Lets the kept pixels go.
    void clear();
    QRect keptArea() const { return m_rect; }

private:
    QImage m_image;
    QRect m_rect;
    QSize m_surface;
    qint64 m_chartKey = 0;
};

int cursorLeftLimit(int surfaceWidth);
int cursorRightLimit(int surfaceWidth, const Recording& record, float interval, int timeScale);

} // namespace RecordChart
