/*
 * Draws a recording's chart into a fixed-size image when redraw is called, and paints the visible
 * part onto the screen in paintEvent. The visible part is built in the scratch image m_buffer and
 * kept in m_kept. Each redraw stores what the image was drawn from in a DrawnFrom. Moving the
 * mouse with the analysis cursor on emits cursorMoved. A redraw made during that emit, whose
 * inputs have not changed, only places the cursor again. moveCursor then asks for a repaint of
 * just the cursor's old and new areas. setReference adds a reference curve and band to the style
 * of every later redraw. Painting draws any dotted zoom rectangle over the chart.
 */
#include "ui/record_chart_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "records/recording.h"

// m_record is a reference, so the Recording must live longer than this view.
RecordChartView::RecordChartView(const Recording& record, QWidget* parent)
    : QWidget(parent)
    , m_record(record)
    , m_image(RecordChart::newImage())
{
    setObjectName(QStringLiteral("DBufPaintBox1"));
    // paintEvent paints each exposed pixel itself, so Qt does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers mouseMoveEvent with no button held, so the analysis cursor can
    // follow a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RecordChartView::setReference(std::shared_ptr<const ReferenceCurve> reference, double band)
{
    m_reference = std::move(reference);
    m_referenceBand = band;
    // With no reference, the kept reference layer is emptied. The next DrawChart then reuses no
    // curves from an earlier reference.
    if (!m_reference)
        m_referenceLayer.clear();
}

void RecordChartView::redraw(float interval, const ChartStyle& windowStyle)
{
    ChartStyle style = windowStyle;
    style.reference = m_reference;
    // The band is set to 0 when there is no reference. Two styles without a reference then compare
    // equal, whatever band is stored.
    style.referenceBand = m_reference ? m_referenceBand : 0;
    DrawnFrom now = drawnFrom(interval, style);
    // m_movingCursor is set only inside the cursorMoved emit. Any other redraw draws the whole
    // image again.
    if (m_movingCursor && same(now, m_drawnFrom)) {
        moveCursor();
        return;
    }
    m_interval = interval;
    m_style = style;
    // The returned time scale is kept, because placeCursor and present both need it.
    m_timeScale = RecordChart::DrawChart(m_image, m_record, interval, style, m_referenceLayer);
    m_drawnFrom = std::move(now);
    // The cursor's values are those of this redraw, before it is presented.
    if (m_cursor.on)
        RecordChart::placeCursor(m_cursor, size(), m_record, m_interval, m_timeScale);
    update();
}

RecordChartView::DrawnFrom RecordChartView::drawnFrom(float interval, const ChartStyle& style) const
{
    DrawnFrom d;
    // valid starts false in a default DrawnFrom, so m_drawnFrom never matches before the first
    // redraw.
    d.valid = true;
    d.interval = interval;
    d.style = style;
    d.header = m_record.header;
    d.dots = m_record.dots;
    // The samples are checked by data pointer, count, first and last value instead of being
    // copied. For an empty list, first and last stay default-built.
    d.samples = m_record.samples.constData();
    d.sampleCount = m_record.samples.size();
    if (!m_record.samples.isEmpty()) {
        d.first = m_record.samples.first();
        d.last = m_record.samples.last();
    }
    return d;
}

bool RecordChartView::same(const DrawnFrom& a, const DrawnFrom& b)
{
    // reference is compared as a shared_ptr, which compares the pointers. A different object with
    // the same curve counts as a change.
    const auto sameStyle = [](const ChartStyle& x, const ChartStyle& y) {
        return x.language == y.language && x.celsiusText == y.celsiusText && x.fahrenheitText == y.fahrenheitText
               && x.lineWidth == y.lineWidth && x.hotTrack == y.hotTrack && x.buttonFace == y.buttonFace
               && x.reference == y.reference && x.referenceBand == y.referenceBand;
    };
    return a.valid && b.valid && a.interval == b.interval && sameStyle(a.style, b.style) && a.header == b.header
           && a.dots == b.dots && a.samples == b.samples && a.sampleCount == b.sampleCount && a.first == b.first
           && a.last == b.last;
}

void RecordChartView::moveCursor()
{
    const RecordChart::Cursor before = m_cursor;
    RecordChart::placeCursor(m_cursor, size(), m_record, m_interval, m_timeScale);
    // If m_cursorShown is null, no cursor has been painted yet, so the repaint must happen even
    // when nothing moved.
    if (m_cursor.x == before.x && m_cursor.time == before.time && m_cursor.sample == before.sample
        && m_cursor.tc == before.tc && m_cursor.tb == before.tb && !m_cursorShown.isNull())
        return; // the same pixels
    const QRect now = RecordChart::cursorArea(m_cursor, size(), m_record, font());
    // This tells paintEvent that the coming update is for the cursor.
    m_cursorPaint = true;
    // The update covers both places at once. For example, QRect(100,0,3,768) united with
    // QRect(110,0,3,768) gives QRect(100,0,13,768).
    update(m_cursorShown.isNull() ? rect() : m_cursorShown.united(now));
    m_cursorShown = now;
}

void RecordChartView::setCursorOn(bool on)
{
    m_cursor.on = on;
    update();
}

void RecordChartView::setPopupMenu(QMenu* menu)
{
    // The menu is held in a QPointer, so popupMenu returns null once the menu is deleted.
    m_popup = menu;
}

QMenu* RecordChartView::popupMenu() const
{
    return m_popup;
}

void RecordChartView::setFocusRect(const std::optional<QRect>& rect)
{
    m_focusRect = rect;
    // The whole surface is updated because the old rectangle's area is not stored.
    update();
}

void RecordChartView::paintEvent(QPaintEvent* e)
{
    // A zoomed surface is mostly outside the frame: only what is exposed gets pixels. They
    // are made in an image of their own and copied one to one, so the window's clip cannot
    // change how the chart is stretched.
    const QRect area = RecordChart::presentedArea(e->rect(), size());
    if (area.isEmpty())
        return;
    // The buffer only grows, each side to the larger of old and needed. For example, a 800x600
    // buffer with a 1024x300 area becomes 1024x600.
    if (m_buffer.width() < area.width() || m_buffer.height() < area.height())
        m_buffer = QImage(area.size().expandedTo(m_buffer.size()), QImage::Format_RGB32);
    // The visible part is kept for the cursor's paints; the strips a scroll exposes are
    // painted as they are.
    const QRect visible = visibleRegion().boundingRect();
    // present gets the visible rectangle to keep only in these cases, and an empty QRect
    // otherwise.
    const bool keep = m_cursorPaint || area.contains(RecordChart::presentedArea(visible, size()));
    m_cursorPaint = false;
    {
        QPainter b(&m_buffer);
        b.setFont(font());
        // The painter moves so the area's top-left corner lands at the buffer's origin, while
        // present keeps drawing in surface coordinates.
        b.translate(-area.topLeft());
        m_kept.present(b, size(), m_image, m_record, m_interval, m_timeScale, m_cursor, m_style, area,
                       keep ? visible : QRect());
        if (m_focusRect) {
            // Inverted, so the rectangle shows on any colour of the chart.
            b.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            b.setPen(QPen(Qt::white, 1, Qt::DotLine));
            b.setBrush(Qt::NoBrush);
            // normalized() handles a drag up or to the left, where QRect(start, at) has a negative
            // width or height.
            b.drawRect(m_focusRect->normalized());
        }
    }
    // moveCursor unites the next cursor area with this one.
    m_cursorShown = RecordChart::cursorArea(m_cursor, size(), m_record, font());
    QPainter p(this);
    // Only the area's size is copied, because the buffer may be larger than the area.
    p.drawImage(area.topLeft(), m_buffer, QRect(QPoint(0, 0), area.size()));
}

void RecordChartView::mouseMoveEvent(QMouseEvent* e)
{
    m_cursor.mouseX = int(e->position().x());
    if (m_cursor.on) {
        m_movingCursor = true;
        emit cursorMoved();
        m_movingCursor = false;
    }
    QWidget::mouseMoveEvent(e);
}

void RecordChartView::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(e);
}

void RecordChartView::contextMenuEvent(QContextMenuEvent* e)
{
    // In a zoom mode the right button zooms; no menu then.
    if (m_popup)
        m_popup->exec(e->globalPos());
    // The event is accepted even when there is no menu, so it does not reach the parent widgets.
    e->accept();
}
