// The overlay of compared runs: lined up at the liquidus, runs that crossed it at different
// times of their own cross it at the same place on the chart.

#include <QtTest>

#include "records/compare_chart.h"
#include "records/compare_fixture.h"
#include "records/compare_runs.h"
#include "records/record_chart.h"

namespace {

// The first column left of the legend where `colour` is in row `y`; -1 when it is not.
int firstColumnOf(const QImage& image, int y, const QColor& colour)
{
    for (int x = 0; x < RecordChart::Width - 310; ++x)
        if (image.pixelColor(x, y) == colour)
            return x;
    return -1;
}

} // namespace

class TestCompareChart : public QObject
{
    Q_OBJECT

private slots:
    void liquidusAlignmentMovesTheCurves();
};

void TestCompareChart::liquidusAlignmentMovesTheCurves()
{
    using CompareFixture::triangle;
    // The second run stands 40 s at room temperature before it heats.
    const QList<QPair<QString, Recording>> runs{{QStringLiteral("early.sld"), triangle(241)},
                                                {QStringLiteral("late.sld"), triangle(241, 40)}};
    const ProcessWindow window = CompareFixture::peakWindow();
    const RunComparison atStart = RunComparison::of(runs, window, RunComparison::Alignment::Start);
    const RunComparison atLiquidus = RunComparison::of(runs, window, RunComparison::Alignment::Liquidus);
    const double liquidus = atStart.runs().first().figures.liquidus;
    // A row the rising Tc curves pass 10 degrees above the liquidus (the Tb curves stay far
    // below it), and where each run's colour first appears in it.
    const int y = RecordChart::Baseline - int(std::lround((liquidus + 10) * RecordChart::verticalScale(true)));
    const auto columns = [&](const RunComparison& c, int* scale) {
        QImage image = RecordChart::newImage();
        *scale = CompareChart::draw(image, c, ChartStyle());
        return std::pair(firstColumnOf(image, y, CompareChart::runColour(0)),
                         firstColumnOf(image, y, CompareChart::runColour(1)));
    };
    int scale = 0;
    const auto [early, late] = columns(atStart, &scale);
    QVERIFY(early > RecordChart::LeftX);
    QVERIFY2(std::abs(late - early - 40 * scale) <= 1, qPrintable(QStringLiteral("%1 %2").arg(early).arg(late)));

    int liquidusScale = 0;
    const auto [earlyMoved, lateMoved] = columns(atLiquidus, &liquidusScale);
    QCOMPARE(liquidusScale, scale);
    // The later crossing stays where it was and the earlier run moves right onto it: its curve,
    // drawn over the later run's, hides it there.
    QVERIFY2(std::abs(earlyMoved - late) <= 1, qPrintable(QStringLiteral("%1 %2").arg(earlyMoved).arg(late)));
    QVERIFY(lateMoved == -1 || std::abs(lateMoved - late) <= 1);
    QCOMPARE(CompareChart::chartTime(atLiquidus, 0, 0), atLiquidus.runs()[1].offset - atLiquidus.runs()[0].offset);
}

QTEST_MAIN(TestCompareChart)
#include "test_compare_chart.moc"
