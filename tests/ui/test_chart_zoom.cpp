/*
 * Drives the analysis cursor, the kept dots, panning and the zoom modes of record windows through
 * the main window's actions and mouse events on the chart view. Each test makes a window through
 * the fixture's RecordWindows, fills its recording with a rising series at 1.5 s and has it drawn,
 * then checks the chart frame's panel size, its scroll bars and the pixels of the view and of the
 * chart image. The positions used assume the chart's time axis at x 65 with 4 pixels a second at
 * original size: x 65 + 4·30 is 30 s, sample 20, Tc 120. The zoom mode and the line-dot switch are
 * held by the actions and so are shared by every window.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "link/station_link.h"
#include "records/record_chart.h"
#include "ui/record_chart_frame.h"
#include "ui/record_chart_view.h"
#include "ui/record_windows_fixture.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"

// The analysis cursor, the dots and the zooms on real record windows: mouse events go to
// the chart's paint surface, the commands through the main window's actions.
class TestChartZoom : public QObject, public RecordWindowsFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actionsEnabledByWindowsAndCursor();
    void cursorSnapsAndStaysOutOfTheChartImage();
    void dotsSurviveSaveAndOpen();
    void staleCursorOfAWindowNeverShown();
    void panMovesTheScrollBarsByTheDrag();
    void manualZoomByClicksAndTheModeToggles();
    void zoomRectangleScrollsToWhereItStarted();
    void emptyZoomRectangleOnlyReleasesThePanel();
    void zoomedChartOnScreenEqualsTheWholeStretch();
    void lineWidthRedrawsTheActiveChart();

private:
    // A window recording at 1.5 s with Tc 100, 101, ... and Tb 50, 51, ...
    TfrmChild* recordWindow(int samples)
    {
        // The interval is set on the session before newRecord(), and each sample is taken with the
        // same 1.5 s, so sample i lies at 1.5·i seconds with Tc 100 + i and Tb 50 + i.
        m_session.setSamplingInterval(1.5f);
        TfrmChild* w = m_windows->newRecord();
        Recording r = w->document().recording();
        for (int i = 0; i < samples; ++i) {
            StationStatus s;
            s.setWord(StationStatus::Word::Tc, uint16_t(100 + i));
            s.setWord(StationStatus::Word::Tb, uint16_t(50 + i));
            s.setCelsius(true);
            r.TakeSample(s, 1.5f);
        }
        // The recording is copied out, filled and set back, and the chart is drawn only after
        // that, so the chart image shows all the samples.
        w->document().setRecording(std::move(r));
        m_windows->drawChart(w);
        return w;
    }
    QString saveTarget()
    {
        const QString path = m_dir.filePath("run.sld");
        // The chooser always answers with run.sld in the temporary folder, so Save writes there
        // without a file dialog.
        m_windows->setFileChooser([path](RecordWindows::FileDialog, const QString&) { return path; });
        m_actions->actnSave->trigger();
        return path;
    }
    static QImage surfaceOf(TfrmChild* w) { return w->chartView()->grab().toImage(); }
    static QScrollBar* hbar(TfrmChild* w) { return w->chartFrame()->horizontalScrollBar(); }
    static QScrollBar* vbar(TfrmChild* w) { return w->chartFrame()->verticalScrollBar(); }
};

void TestChartZoom::init()
{
    setUp(QSize(1100, 800));
    show();
}

void TestChartZoom::cleanup()
{
    tearDown();
}

// Before any record window exists all eight actions are off; a window enables the zoom and view
// actions, and only switching the line-dot cursor on enables adding and erasing dots.
void TestChartZoom::actionsEnabledByWindowsAndCursor()
{
    TfrmCommActions& a = *m_actions;
    const QList<QAction*> byWindows{a.actnLineDot, a.actnOrignalSize, a.actnManlZoom, a.actnShitWindow, a.actnFitTo};
    const QList<QAction*> byCursor{a.actnAddAnaly, a.actnErase, a.actnAEraseall};
    for (QAction* act : byWindows + byCursor)
        QVERIFY2(!act->isEnabled(), qPrintable(act->objectName()));
    TfrmChild* w = recordWindow(3);
    for (QAction* act : byWindows)
        QVERIFY2(act->isEnabled(), qPrintable(act->objectName()));
    for (QAction* act : byCursor)
        QVERIFY(!act->isEnabled());
    a.actnLineDot->trigger();
    for (QAction* act : byCursor)
        QVERIFY(act->isEnabled());
    QVERIFY(w->chartView()->analysisCursor().on);

    // The chart's right-button menu holds the analysis items as the Analysis menu does.
    QMenu* popup = w->chartView()->popupMenu();
    QVERIFY(popup);
    // The popup and the Analysis menu are compared item by item: separators in the same places,
    // submenus holding the same actions, other items being the same QAction objects.
    QCOMPARE(popup->actions().size(), w->analysisMenu()->actions().size());
    for (int i = 0; i < popup->actions().size(); ++i) {
        QAction* mine = popup->actions()[i];
        QAction* menus = w->analysisMenu()->actions()[i];
        QCOMPARE(mine->isSeparator(), menus->isSeparator());
        if (mine->menu())
            QCOMPARE(mine->menu()->actions(), menus->menu()->actions());
        else if (!mine->isSeparator())
            QCOMPARE(mine, menus);
    }
}

void TestChartZoom::cursorSnapsAndStaysOutOfTheChartImage()
{
    TfrmChild* w = recordWindow(10);
    // Original size makes the view 1024×768, so surface pixels and chart-image pixels share
    // coordinates and can be compared directly.
    m_actions->actnOrignalSize->trigger(); // one surface pixel per image pixel
    QCOMPARE(w->chartView()->size(), QSize(1024, 768));
    m_actions->actnLineDot->trigger();
    QTest::mouseMove(w->chartView(), QPoint(65 + 18, 300)); // 4.5 s
    const RecordChart::Cursor& c = w->chartView()->analysisCursor();
    QCOMPARE(c.time, 4); // sample 3 at 4.5 s, shown at the even second
    QCOMPARE(c.tc, 103.0f);
    QCOMPARE(c.tb, 53.0f);
    // 4.5 s snaps to the 4-second mark, which is drawn at 65 + 4·4 = 81.
    QCOMPARE(c.x, 81);

    const QColor black(Qt::black);
    const QColor face = m_windows->chartStyle().buttonFace;
    QImage surface = surfaceOf(w);
    // The black cursor line and the button-face area at (130, 87) are painted on the surface only;
    // the chart image under them shows other colours, so the cursor never marks the image.
    QCOMPARE(surface.pixelColor(81, 400), black);
    QCOMPARE(surface.pixelColor(130, 87), face);
    const QImage& chart = w->chartView()->chartImage();
    QVERIFY(chart.pixelColor(81, 400) != black);
    QVERIFY(chart.pixelColor(130, 87) != face);

    // Kept as a dot, it goes into the chart image.
    m_actions->actnAddAnaly->trigger();
    // Adding a dot copies the cursor's time, Tc and Tb into the recording and draws it into the
    // chart image, where it stays after the cursor is gone.
    QCOMPARE(w->document().recording().dots, (QList<AnalysisDot>{{4, 103, 53}}));
    QCOMPARE(w->chartView()->chartImage().pixelColor(81, 400), black);

    // Switched off: the surface shows the image alone again.
    m_actions->actnLineDot->trigger();
    QTRY_COMPARE(surfaceOf(w).pixelColor(130, 87), QColor(Qt::white));
}

void TestChartZoom::dotsSurviveSaveAndOpen()
{
    TfrmChild* w = recordWindow(40);
    m_actions->actnOrignalSize->trigger();
    m_actions->actnLineDot->trigger();
    // Dots are added at 30 s, 6 s and 15 s; the recording holds them sorted by time, and 6 s is
    // sample 4, Tc 104.
    for (int x : {65 + 4 * 30, 65 + 4 * 6, 65 + 4 * 15}) {
        QTest::mouseMove(w->chartView(), QPoint(x, 300));
        m_actions->actnAddAnaly->trigger();
    }
    const QList<AnalysisDot> kept{{6, 104, 54}, {15, 110, 60}, {30, 120, 70}};
    QCOMPARE(w->document().recording().dots, kept);
    const QString path = saveTarget();
    // Opening the saved file makes a second window that becomes the active one, so the erase
    // commands below act on it and leave the first window's dots alone.
    TfrmChild* again = m_windows->openRecord(path);
    QVERIFY(again);
    QCOMPARE(again->document().recording().dots, kept);

    m_actions->actnErase->trigger(); // on the window now active
    // Erase removes the dot at 30 s, the last of the sorted list.
    QCOMPARE(again->document().recording().dots, kept.mid(0, 2));
    m_actions->actnAEraseall->trigger();
    QVERIFY(again->document().recording().dots.isEmpty());
    QCOMPARE(w->document().recording().dots, kept);
}

void TestChartZoom::staleCursorOfAWindowNeverShown()
{
    TfrmChild* w = recordWindow(40);
    m_actions->actnLineDot->trigger();
    QTest::mouseMove(w->chartView(), QPoint(300, 300));
    QVERIFY(w->chartView()->analysisCursor().tc != 0);
    // The window opened from the file has never had the mouse over it, so its cursor is off even
    // though the shared line-dot action is still checked.
    TfrmChild* other = m_windows->openRecord(saveTarget());
    QVERIFY(other);
    QVERIFY(m_actions->actnLineDot->isChecked()); // the program's, not the window's
    QVERIFY(!other->chartView()->analysisCursor().on);
    m_actions->actnAddAnaly->trigger();
    // Adding a dot in that state stores the cursor's zero values as they stand.
    QCOMPARE(other->document().recording().dots, (QList<AnalysisDot>{{0, 0, 0}}));
}

void TestChartZoom::panMovesTheScrollBarsByTheDrag()
{
    TfrmChild* w = recordWindow(10);
    RecordChartFrame* frame = w->chartFrame();
    // A 3000×2250 panel is larger than the frame, so both scroll bars have room; a bar value of
    // 100 puts the panel at −100.
    frame->setPanelSize(QSize(3000, 2250));
    hbar(w)->setValue(100);
    vbar(w)->setValue(100);
    QCOMPARE(frame->panel()->pos(), QPoint(-100, -100));
    QWidget* view = w->chartView();
    // A left press in pan mode starts panning and sets an application-wide closed-hand cursor,
    // removed again on release.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    QVERIFY(frame->panning());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    // 50 left and 20 up: the chart follows the mouse.
    QTest::mouseMove(view, QPoint(450, 380));
    QCOMPARE(hbar(w)->value(), 150);
    QCOMPARE(vbar(w)->value(), 120);
    // 40 back to the right on the screen, which in the moved panel is x 540.
    QTest::mouseMove(view, QPoint(540, 400));
    QCOMPARE(hbar(w)->value(), 110);
    QCOMPARE(vbar(w)->value(), 120);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(540, 400));
    QVERIFY(!frame->panning());
    QVERIFY(!QApplication::overrideCursor());
    // Without the button the mouse only moves the cursor.
    QTest::mouseMove(view, QPoint(300, 300));
    QCOMPARE(hbar(w)->value(), 110);
}

void TestChartZoom::manualZoomByClicksAndTheModeToggles()
{
    TfrmChild* w = recordWindow(10);
    RecordChartFrame* frame = w->chartFrame();
    QWidget* view = w->chartView();
    const QSize fitted = frame->panel()->size();
    QCOMPARE(fitted, frame->viewport()->size());

    // Manual zoom keeps the fitted size until the first click, removes the popup menu so the right
    // button can zoom out, and shows the size-all cursor.
    m_actions->actnManlZoom->trigger();
    QCOMPARE(frame->zoomMode(), ChartAnalysis::ManualZoom);
    QVERIFY(!frame->fitsWindow());
    QCOMPARE(frame->panel()->size(), fitted); // keeps its size until the first click
    QVERIFY(!w->chartView()->popupMenu());    // the right button zooms out now
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);

    const int width = fitted.width();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Each left click multiplies the panel width by 1.1 and each right click by 0.9, rounded to
    // nearest; panelSizeFor gives the height for that width; the middle button changes nothing.
    const int wider = int(std::nearbyint(width * 1.1));
    QCOMPARE(frame->panel()->size(), ChartAnalysis::panelSizeFor(wider));
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(frame->panel()->width(), int(std::nearbyint(wider * 0.9)));
    QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(frame->panel()->width(), int(std::nearbyint(wider * 0.9)));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const QSize zoomed = frame->panel()->size();

    // The other mode switches this one off.
    m_actions->actnShitWindow->trigger();
    QVERIFY(!m_actions->actnManlZoom->isChecked());
    QCOMPARE(frame->zoomMode(), ChartAnalysis::ZoomToRectangle);
    QCOMPARE(view->cursor().shape(), Qt::DragMoveCursor);
    // Switched off, the zoom stays; the context menu and the cursor come back.
    m_actions->actnShitWindow->trigger();
    QCOMPARE(frame->zoomMode(), ChartAnalysis::Pan);
    QCOMPARE(frame->panel()->size(), zoomed);
    QVERIFY(w->chartView()->popupMenu());
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    // "Fit to window" gives the frame's size back.
    m_actions->actnFitTo->trigger();
    QVERIFY(frame->fitsWindow());
    QTRY_COMPARE(frame->panel()->size(), frame->viewport()->size());
    QCOMPARE(frame->panel()->size(), fitted);
    // Original size overrides the fitted state and gives the panel the chart image's 1024×768.
    m_actions->actnOrignalSize->trigger();
    QCOMPARE(frame->panel()->size(), QSize(1024, 768));
}

void TestChartZoom::zoomRectangleScrollsToWhereItStarted()
{
    TfrmChild* w = recordWindow(10);
    RecordChartFrame* frame = w->chartFrame();
    QWidget* view = w->chartView();
    const QSize surface = view->size();
    m_actions->actnShitWindow->trigger();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(view, QPoint(500, 320));
    QCOMPARE(w->chartView()->focusRect(), QRect(QPoint(300, 200), QPoint(500, 320)));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(500, 320));
    QVERIFY(!w->chartView()->focusRect());

    // The 200×120 rectangle is stretched to fill the frame along its tighter side; for an 800×600
    // surface, f = max(4, 5) = 5 and the new width is 4000, which stays under the 4096 cap.
    const double f = std::max(surface.width() / 200.0, surface.height() / 120.0);
    const int width = std::min(int(std::nearbyint(surface.width() * f)), 4096);
    QCOMPARE(frame->panel()->size(), ChartAnalysis::panelSizeFor(width));
    // Each bar is set to its maximum times the rectangle's start divided by the old surface size,
    // so the chart scrolls to where the rectangle began.
    QCOMPARE(hbar(w)->value(), int(std::nearbyint(hbar(w)->maximum() * (300.0 / surface.width()))));
    QCOMPARE(vbar(w)->value(), int(std::nearbyint(vbar(w)->maximum() * (200.0 / surface.height()))));
    QVERIFY(hbar(w)->value() > 0 && vbar(w)->value() > 0);
}

void TestChartZoom::emptyZoomRectangleOnlyReleasesThePanel()
{
    TfrmChild* w = recordWindow(10);
    RecordChartFrame* frame = w->chartFrame();
    QWidget* view = w->chartView();
    m_actions->actnShitWindow->trigger();
    m_actions->actnFitTo->trigger(); // the mode is on, the panel fills the frame again
    QVERIFY(frame->fitsWindow());
    const QSize fitted = frame->panel()->size();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    // Press and release at the same x give a rectangle of no width: no zoom happens, yet the panel
    // no longer follows the frame's size and the scroll stays at 0.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 260));
    QVERIFY(!frame->fitsWindow());
    QCOMPARE(frame->panel()->size(), fitted);
    QCOMPARE(hbar(w)->value(), 0);
}

void TestChartZoom::zoomedChartOnScreenEqualsTheWholeStretch()
{
    TfrmChild* w = recordWindow(200);
    Recording r = w->document().recording();
    r.dots.append({60, 160, 110});
    w->document().setRecording(std::move(r));
    RecordChartFrame* frame = w->chartFrame();
    // The panel is set directly to 4504 pixels wide, whose panelSizeFor height is 3378, and the
    // bars to 1333 and 777, so the frame shows a window into a surface far larger than the chart
    // image.
    frame->setPanelSize(ChartAnalysis::panelSizeFor(4504));
    hbar(w)->setValue(1333);
    vbar(w)->setValue(777);
    m_actions->actnLineDot->trigger();
    QWidget* view = w->chartView();
    // View coordinates: this is 300, 200 inside the visible part of the panel.
    QTest::mouseMove(view, QPoint(1333 + 300, 777 + 200));
    QVERIFY(w->chartView()->analysisCursor().x > 1333);
    // What the frame shows is the part of the whole stretched surface under it.
    const QImage screen = frame->viewport()->grab().toImage();
    const QImage whole = view->grab().toImage();
    QCOMPARE(whole.size(), QSize(4504, 3378));
    // The viewport grab must equal the matching crop of the whole view's grab, converted to the
    // same pixel format, so the visible part matches the corresponding crop of the full surface.
    QVERIFY(screen == whole.copy(QRect(QPoint(1333, 777), screen.size())).convertToFormat(screen.format()));
}

void TestChartZoom::lineWidthRedrawsTheActiveChart()
{
    TfrmChild* w = recordWindow(60);
    // Red pixels in one column across the Tc curve, which rises 2.15 pixels a sample.
    const auto redInColumn = [w] {
        const QImage& img = w->chartView()->chartImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += img.pixelColor(65 + 4 * 30 + 2, y) == QColor(255, 0, 0);
        return n;
    };
    const int small = redInColumn();
    m_actions->actnLineW3->trigger();
    QVERIFY(m_actions->actnLineW3->isChecked() && !m_actions->actnLineW1->isChecked());
    // Line width 3 is expected to add exactly two red pixels to that column, and width 1 to give
    // the original count back.
    QCOMPARE(redInColumn(), small + 2);
    m_actions->actnLineW1->trigger();
    QCOMPARE(redInColumn(), small);
}

QTEST_MAIN(TestChartZoom)
#include "test_chart_zoom.moc"
