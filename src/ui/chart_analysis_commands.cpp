/*
 * Connects the main window's analysis, line and zoom QActions to whichever record window the
 * activeWindow callback returns when a command fires. Cursor and zoom commands act on that
 * window's chart view and frame, and the dot commands go to its document. updateActionStates
 * enables the window-dependent actions from anyWindow and the dot commands from the line-dot
 * action's checked state. It is public so it can run again when windows come and go; here it runs
 * only at construction and when actnLineDot toggles.
 */
#include "ui/chart_analysis_commands.h"

#include <QAction>

#include "records/chart_analysis.h"
#include "ui/record_chart_frame.h"
#include "ui/record_chart_view.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"

ChartAnalysisCommands::ChartAnalysisCommands(TfrmCommActions& actions, std::function<TfrmChild*()> activeWindow,
                                             std::function<bool()> anyWindow, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_active(std::move(activeWindow))
    , m_anyWindow(std::move(anyWindow))
{
    TfrmCommActions& a = m_actions;
    connect(a.actnLineDot, &QAction::triggered, this, &ChartAnalysisCommands::switchCursor);
    // toggled fires on setChecked as well as on clicks, so the dot commands' enabled state follows
    // every change of the line cursor's state.
    connect(a.actnLineDot, &QAction::toggled, this, [this] { updateActionStates(); });
    // The dots are the document's: it keeps them in its journal and says they changed, and
    // the controller redraws on that. A fifth dot is refused silently.
    connect(a.actnAddAnaly, &QAction::triggered, this, [this] {
        // Each dot command does nothing without an active window; a new dot is placed at the chart
        // view's current analysis cursor.
        if (TfrmChild* w = m_active())
            w->document().addAnalysisDot(w->chartView()->analysisCursor());
    });
    connect(a.actnErase, &QAction::triggered, this, [this] {
        if (TfrmChild* w = m_active())
            w->document().eraseLastAnalysisDot();
    });
    connect(a.actnAEraseall, &QAction::triggered, this, [this] {
        if (TfrmChild* w = m_active())
            w->document().eraseAllAnalysisDots();
    });
    connect(a.actnOrignalSize, &QAction::triggered, this, [this] {
        if (TfrmChild* w = m_active())
            w->chartFrame()->setOriginalSize();
    });
    connect(a.actnFitTo, &QAction::triggered, this, [this] {
        if (TfrmChild* w = m_active())
            w->chartFrame()->fitToWindow();
    });
    connect(a.actnManlZoom, &QAction::triggered, this, [this](bool on) {
        // The two zoom modes exclude each other: each handler passes the other mode's action so
        // that turning one on turns the other off.
        switchZoomMode(m_actions.actnManlZoom, m_actions.actnShitWindow, ChartAnalysis::ManualZoom, on);
    });
    connect(a.actnShitWindow, &QAction::triggered, this, [this](bool on) {
        switchZoomMode(m_actions.actnShitWindow, m_actions.actnManlZoom, ChartAnalysis::ZoomToRectangle, on);
    });
    updateActionStates();
}

void ChartAnalysisCommands::updateActionStates()
{
    TfrmCommActions& a = m_actions;
    const bool windows = m_anyWindow();
    // These five need only some record window to exist.
    for (QAction* act : {a.actnLineDot, a.actnOrignalSize, a.actnManlZoom, a.actnShitWindow, a.actnFitTo})
        act->setEnabled(windows);
    const bool cursor = a.actnLineDot->isChecked();
    // The dot commands depend only on the line cursor being checked, not on whether any window is
    // open.
    for (QAction* act : {a.actnAddAnaly, a.actnErase, a.actnAEraseall})
        act->setEnabled(cursor);
}

void ChartAnalysisCommands::switchCursor(bool on)
{
    if (TfrmChild* w = m_active()) {
        w->chartView()->setCursorOn(on);
        // Emitted only when a window took the change, so the owner redraws that window's chart.
        emit chartChanged(w);
    }
}

void ChartAnalysisCommands::switchZoomMode(QAction* action, QAction* other, int mode, bool on)
{
    TfrmChild* w = m_active();
    if (!w) {
        // Nothing to zoom: the button stays as it was.
        action->setChecked(!on);
        return;
    }
    RecordChartFrame* frame = w->chartFrame();
    // Switching a mode off only resets the frame's zoom mode; the other action is left alone.
    if (!on) {
        frame->resetZoomMode();
        return;
    }
    // The frame is reset before the other action's check is cleared. Clearing the check does not
    // fire its triggered handler, so the other mode is not reset a second time.
    if (other->isChecked()) {
        frame->resetZoomMode();
        other->setChecked(false);
    }
    // mode arrives as an int and is cast back to ChartAnalysis::ZoomMode here.
    frame->setZoomMode(ChartAnalysis::ZoomMode(mode));
}
