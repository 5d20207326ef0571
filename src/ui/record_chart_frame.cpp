/*
 * Gives a record window's chart a scrolling frame, and turns mouse actions on the chart into
 * panning or zooming. The frame holds a panel, and the panel holds the RecordChartView. The panel
 * either follows the frame's size (widgetResizable) or keeps a fixed size, which stopFitting and
 * setPanelSize set. An event filter on the view sends its presses, moves and releases to
 * mousePress, mouseMove and mouseRelease, which act by m_zoomMode. A pan holds an application-wide
 * override cursor only while m_panning is set, and endPan gives it back. A zoom mode takes the
 * popup menu away from the view, and resetZoomMode gives it back.
 */
#include "ui/record_chart_frame.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/record_chart_view.h"

using namespace ChartAnalysis;

RecordChartFrame::RecordChartFrame(const Recording& record, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new RecordChartView(record, m_panel);
    layout->addWidget(m_view);
    setWidget(m_panel);
    setWidgetResizable(true);
    // The frame sees the chart's mouse events without the view being subclassed. eventFilter
    // returns whatever QScrollArea's own filter returns for them.
    m_view->installEventFilter(this);
}

RecordChartFrame::~RecordChartFrame()
{
    // Closing the window in the middle of a drag would otherwise leave the closed-hand cursor on
    // the application's cursor stack.
    endPan();
}

void RecordChartFrame::setPopupMenu(QMenu* menu)
{
    m_popup = menu;
    // m_popup always stores the menu. The view only gets it in Pan, the mode with no zoom, and
    // resetZoomMode hands it over later.
    m_view->setPopupMenu(m_zoomMode == Pan ? menu : nullptr);
}

void RecordChartFrame::stopFitting()
{
    if (!widgetResizable())
        return;
    // The size is read before fitting is switched off and set again afterwards. This way a zoom
    // starts from exactly the size the panel had while it filled the frame.
    const QSize keep = m_panel->size();
    setWidgetResizable(false);
    m_panel->resize(keep);
}

void RecordChartFrame::setPanelSize(const QSize& size)
{
    // If fitting were still on, the scroll area would size the panel back to the frame.
    stopFitting();
    m_panel->resize(size);
}

void RecordChartFrame::fitToWindow()
{
    setWidgetResizable(true);
}

void RecordChartFrame::setOriginalSize()
{
    setPanelSize(QSize(RecordChart::Width, RecordChart::Height));
}

void RecordChartFrame::setZoomMode(ZoomMode mode)
{
    if (mode == Pan) {
        resetZoomMode();
        return;
    }
    // Ends a pan that is in progress, so its override cursor is restored before the mode changes.
    endPan();
    m_zoomMode = mode;
    m_view->setCursor(mode == ManualZoom ? Qt::SizeAllCursor : Qt::DragMoveCursor);
    stopFitting();
    // In a zoom mode the right button zooms, so the view gets no context menu.
    m_view->setPopupMenu(nullptr);
}

void RecordChartFrame::resetZoomMode()
{
    m_view->setPopupMenu(m_popup);
    m_view->unsetCursor();
    // Removes any rectangle left from ZoomToRectangle. The panel keeps its fixed size, because
    // fitToWindow is not called here.
    m_view->setFocusRect(std::nullopt);
    m_zoomMode = Pan;
}

bool RecordChartFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_view) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            mousePress(static_cast<QMouseEvent*>(e));
            break;
        case QEvent::MouseMove:
            mouseMove(static_cast<QMouseEvent*>(e));
            break;
        case QEvent::MouseButtonRelease:
            mouseRelease(static_cast<QMouseEvent*>(e));
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, e);
}

void RecordChartFrame::mousePress(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    switch (m_zoomMode) {
    case ManualZoom:
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
            // The new width comes from the present panel width and which button was pressed.
            // panelSizeFor turns that width into a whole panel size.
            const int width = manualZoomWidth(m_panel->width(), e->button() == Qt::LeftButton);
            setPanelSize(panelSizeFor(width));
        }
        break;
    case ZoomToRectangle:
        if (e->button() == Qt::LeftButton)
            m_zoomStart = at;
        break;
    case Pan:
        // Without the m_panning check, a second press would push a second override cursor. endPan
        // restores only one.
        if (e->button() == Qt::LeftButton && !m_panning) {
            m_panning = true;
            QApplication::setOverrideCursor(Qt::ClosedHandCursor);
        }
        // The drag origin is stored for any button, but a move scrolls only while m_panning is
        // set.
        m_dragStart = at;
        m_dragPanelPos = m_panel->pos();
        // Each move computes absolute scroll values from these three starting values, instead of
        // adding up small steps.
        m_dragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        break;
    }
}

void RecordChartFrame::mouseMove(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (m_zoomMode == ZoomToRectangle) {
        // buttons() must equal LeftButton exactly. If another button is held as well, or a
        // modifier key, the rectangle stops following the mouse.
        if (e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier)
            m_view->setFocusRect(QRect(m_zoomStart, at));
    } else if (m_zoomMode == Pan && m_panning) {
        // The panel position is read once, before either scroll bar moves the panel, so both axes
        // use the same state.
        const QPoint panelPos = m_panel->pos();
        // The mouse position moves with the panel; its own movement is taken out.
        verticalScrollBar()->setValue(
            panScroll(m_dragScroll.y(), at.y(), m_dragStart.y(), m_dragPanelPos.y(), panelPos.y()));
        horizontalScrollBar()->setValue(
            panScroll(m_dragScroll.x(), at.x(), m_dragStart.x(), m_dragPanelPos.x(), panelPos.x()));
    }
}

void RecordChartFrame::mouseRelease(QMouseEvent* e)
{
    // In Pan or ManualZoom, releasing the left button ends any pan. endPan does nothing if no pan
    // is running.
    if (e->button() != Qt::LeftButton)
        return;
    if (m_zoomMode != ZoomToRectangle) {
        endPan();
        return;
    }
    m_view->setFocusRect(std::nullopt);
    // Fitting stops even when zoomToRectangle finds nothing to zoom to. In that case the panel and
    // the scroll bars keep their present state.
    stopFitting();
    const std::optional<RectangleZoom> z = zoomToRectangle(m_view->size(), m_zoomStart, e->position().toPoint());
    if (!z)
        return;
    setPanelSize(z->panel);
    // The maxima are read after setPanelSize has resized the panel. fx and fy are turned into
    // scroll positions against those maxima.
    horizontalScrollBar()->setValue(scrollTo(horizontalScrollBar()->maximum(), z->fx));
    verticalScrollBar()->setValue(scrollTo(verticalScrollBar()->maximum(), z->fy));
}

void RecordChartFrame::endPan()
{
    // Calling this while not panning does nothing. The destructor, setZoomMode and a release can
    // therefore all call it.
    if (!m_panning)
        return;
    m_panning = false;
    QApplication::restoreOverrideCursor();
}
