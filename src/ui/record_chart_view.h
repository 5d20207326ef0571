#pragma once

#include <memory>
#include <optional>

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "records/chart_style.h"
#include "records/record_chart.h"
#include "records/recording.h"

class QMenu;

// The chart's paint surface in a record window. It owns the 1024 x 768 chart image, which
// DrawChart fills completely; painting stretches the image onto the surface and adds the
// analysis cursor in the surface's own pixels. The cursor never goes into the image, which
// the printed report uses. The stretched chart of the visible part is kept, so a cursor
// move that changes nothing else paints only the cursor's old and new places over it. The
// reference's curves are kept too, so a redraw for a new sample does not draw them again.
class RecordChartView : public QWidget
{
    Q_OBJECT
public:
    RecordChartView(const Recording& record, QWidget* parent = nullptr);

    // DrawChart: the whole image again, then presented. While the mouse moves the cursor and
    // nothing the chart is drawn from has changed, only the cursor moves.
    void redraw(float interval, const ChartStyle& style);
    // The reference run drawn behind the record's curves, with its band (degrees either side;
    // 0 for none), in every redraw from now on; none to draw the chart without one.
    void setReference(std::shared_ptr<const ReferenceCurve> reference, double band);
    const std::shared_ptr<const ReferenceCurve>& reference() const { return m_reference; }

    const QImage& chartImage() const { return m_image; }
    int timeScale() const { return m_timeScale; }
    RecordChart::Cursor& analysisCursor() { return m_cursor; }
    const RecordChart::Cursor& analysisCursor() const { return m_cursor; }
    void setCursorOn(bool on);

    // The right button's menu; none while a zoom mode takes the right button.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const;

    // The dotted rectangle of a zoom being dragged, in surface pixels; none to remove it.
    void setFocusRect(const std::optional<QRect>& rect);
    std::optional<QRect> focusRect() const { return m_focusRect; }

    QSize sizeHint() const override { return QSize(RecordChart::Width, RecordChart::Height); }

signals:
    void doubleClicked();
    // The mouse moved while the cursor is on: the chart wants a DrawChart (redraw), which
    // moves only the cursor when the chart is unchanged.
    void cursorMoved();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // What the image was drawn from, to tell whether a redraw asked for by a cursor move
    // would change it. Samples are only ever appended, cleared or replaced as a whole.
    struct DrawnFrom
    {
        bool valid = false;
        float interval = 0;
        ChartStyle style;
        RecordHeader header;
        QList<AnalysisDot> dots;
        const RecordSample* samples = nullptr;
        qsizetype sampleCount = 0;
        RecordSample first;
        RecordSample last;
    };
    DrawnFrom drawnFrom(float interval, const ChartStyle& style) const;
    static bool same(const DrawnFrom& a, const DrawnFrom& b);
    void moveCursor();

    const Recording& m_record;
    QImage m_image;
    QImage m_buffer; // the presented part of the surface, before it goes on screen
    RecordChart::KeptSurface m_kept;
    RecordChart::ReferenceLayer m_referenceLayer; // the reference's curves, kept between redraws
    DrawnFrom m_drawnFrom;
    bool m_movingCursor = false; // within cursorMoved()
    bool m_cursorPaint = false;  // an update for the cursor is pending
    QRect m_cursorShown;         // where the presented cursor is
    int m_timeScale = 4;
    float m_interval = 1.0f;
    ChartStyle m_style;
    std::shared_ptr<const ReferenceCurve> m_reference;
    double m_referenceBand = 0;
    RecordChart::Cursor m_cursor;
    QPointer<QMenu> m_popup;
    std::optional<QRect> m_focusRect;
};
