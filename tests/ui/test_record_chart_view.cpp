#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "records/chart_analysis.h"
#include "records/desoldering_process.h"
#include "records/record_chart.h"
#include "ui/record_chart_frame.h"
#include "ui/record_chart_view.h"

// The chart's paint surface on screen while the analysis cursor moves: what the window shows
// is read back from the window's own pixels.
class TestRecordChartView : public QObject
{
    Q_OBJECT

private slots:
    void cursorMovesShowWhatAFullRedrawShows_data();
    void cursorMovesShowWhatAFullRedrawShows();
};

void TestRecordChartView::cursorMovesShowWhatAFullRedrawShows_data()
{
    QTest::addColumn<int>("panelWidth"); // 0: fit to window
    QTest::newRow("fit to window") << 0;
    QTest::newRow("largest zoom") << 4504;
}

void TestRecordChartView::cursorMovesShowWhatAFullRedrawShows()
{
    QFETCH(int, panelWidth);
    Recording r = DesolderingProcess::make(3000, 0.5f);
    ChartStyle style;
    style.lineWidth = 2;
    RecordChartFrame frame(r);
    frame.resize(1000, 700);
    RecordChartView* view = frame.chartView();
    // As the record windows do: a cursor move asks for a redraw.
    connect(view, &RecordChartView::cursorMoved, view, [&] { view->redraw(0.5f, style); });
    view->redraw(0.5f, style);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    if (panelWidth > 0) {
        frame.setPanelSize(ChartAnalysis::panelSizeFor(panelWidth));
        frame.horizontalScrollBar()->setValue(1333);
        frame.verticalScrollBar()->setValue(777);
    }
    view->setCursorOn(true);
    QCoreApplication::processEvents();

    const QRect viewport = frame.viewport()->geometry();
    const QRect visible(QPoint(frame.horizontalScrollBar()->value(), frame.verticalScrollBar()->value()),
                        viewport.size());
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(frame.winId())
            .toImage()
            .copy(viewport)
            .convertToFormat(QImage::Format_RGB32);
    };
    // The visible part presented anew, with a cursor that never moved before.
    const auto redrawn = [&](int mouseX) {
        const QRect area = RecordChart::presentedArea(visible, view->size());
        QImage whole(area.size(), QImage::Format_RGB32);
        RecordChart::Cursor fresh;
        fresh.on = true;
        fresh.mouseX = mouseX;
        QPainter b(&whole);
        b.setFont(view->font());
        b.translate(-area.topLeft());
        RecordChart::PresentChart(b, view->size(), view->chartImage(), r, 0.5f, view->timeScale(), fresh, style, area);
        b.end();
        return whole.copy(visible.translated(-area.topLeft()));
    };

    const qint64 drawn = view->chartImage().cacheKey();
    int step = 0;
    // Along the window, to its edges and back, in small and large steps.
    const int right = viewport.width() - 1;
    for (int dx : {40, 41, 43, 42, 150, 600, right - 10, 5, 0, right, 700}) {
        if (step++ == 7) {
            // A new dot redraws the chart; the cursor goes on moving over the new one.
            r.dots.append({200, r.samples[400].tc, r.samples[400].tb});
            view->redraw(0.5f, style);
        }
        const QPoint at(visible.left() + dx, visible.top() + 300);
        QTest::mouseMove(view, at);
        QCoreApplication::processEvents();
        QCOMPARE(view->analysisCursor().mouseX, at.x());
        QVERIFY2(onScreen() == redrawn(at.x()), qPrintable(QStringLiteral("after the move to %1").arg(dx)));
        // Moving the cursor alone leaves the chart image as it was drawn.
        if (step < 7)
            QCOMPARE(view->chartImage().cacheKey(), drawn);
    }
    QVERIFY(view->chartImage().cacheKey() != drawn);
}

QTEST_MAIN(TestRecordChartView)
#include "test_record_chart_view.moc"
