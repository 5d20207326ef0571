// The overlay of compared runs: lined up at the liquidus, runs that crossed it at different
// times of their own cross it at the same place on the chart.

#include <QPainter>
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
    void legendShortensOnlyTheName_data();
    void legendShortensOnlyTheName();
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

void TestCompareChart::legendShortensOnlyTheName_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tail");
    const QString longName = QStringLiteral("2026-12-13 10-01-06 MB-2000 main board rev C U7 second try.sld");
    QTest::newRow("short name, whole") << int(Language::English) << QStringLiteral("cold.sld")
                                       << QStringLiteral("2. cold.sld  460.0 %  rank 2 (never at the liquidus)");
    // The elision used to take the index and rank with it, or leave "…7 %" of 1046.7 %.
    QTest::newRow("long name, English") << int(Language::English) << longName
                                        << QStringLiteral("  460.0 %  rank 2 (never at the liquidus)");
    QTest::newRow("long name, Chinese") << int(Language::Chinese) << longName
                                        << QStringLiteral("  460.0 %  第 2 名（未达液相线）");
}

void TestCompareChart::legendShortensOnlyTheName()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QString, tail);
    using CompareFixture::triangle;
    // The second run peaks at 150 °C: below the liquidus, index |149 - 241| / 20 (its samples turn at 149).
    const QList<QPair<QString, Recording>> runs{{QStringLiteral("good.sld"), triangle(241)}, {name, triangle(150)}};
    const RunComparison c = RunComparison::of(runs, CompareFixture::peakWindow(), RunComparison::Alignment::Liquidus);
    QVERIFY(c.runs()[1].notCrossed);
    QImage image = RecordChart::newImage();
    QPainter p(&image);
    const QFontMetrics metrics = p.fontMetrics();
    const int width = 330;
    const QString line = CompareChart::legendLine(c, 1, Language(language), metrics, width);
    QVERIFY2(line.endsWith(tail), qPrintable(line));
    QVERIFY2(line.startsWith(QStringLiteral("2. ") + name.left(4)), qPrintable(line));
    QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    if (name.size() > 20)
        QVERIFY2(line.contains(QChar(0x2026)), qPrintable(line));
    QCOMPARE(CompareChart::legendLine(c, 0, Language(language), metrics, width).left(11),
             QStringLiteral("1. good.sld"));
}

QTEST_MAIN(TestCompareChart)
#include "test_compare_chart.moc"
