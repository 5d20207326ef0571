#include <QTest>

#include "history/history_charts.h"
#include "history/spc.h"

Q_DECLARE_METATYPE(FigureLimit)

// The control chart's figures against hand computations, and its axis ticks.
class TestSpc : public QObject
{
    Q_OBJECT

private slots:
    void capabilityOfHandComputedSet()
    {
        // Mean 58/5 = 11.6; moving ranges 2 1 2 1, average 1.5, sigma 1.5 / 1.128; squares
        // of the deviations 2.56 + 0.16 + 0.36 + 1.96 + 0.16 = 5.2, overall sigma sqrt(1.3).
        FigureLimit window{5.0, 17.0};
        const SpcStatistics s = SpcStatistics::of({10, 12, 11, 13, 12}, window);
        const double sigma = 1.5 / 1.128;
        QCOMPARE(s.count, 5);
        QCOMPARE(s.mean, 11.6);
        QCOMPARE(s.movingRange, 1.5);
        QCOMPARE(*s.sigma, sigma);
        QVERIFY(qFuzzyCompare(*s.sigmaOverall, std::sqrt(1.3)));
        QVERIFY(qFuzzyCompare(*s.cp, 12 / (6 * sigma)));            // 1.504
        QVERIFY(qFuzzyCompare(*s.cpk, 5.4 / (3 * sigma)));          // 1.354: nearer the upper limit
        QVERIFY(qFuzzyCompare(*s.ppk, 5.4 / (3 * std::sqrt(1.3)))); // 1.579
        QVERIFY(qFuzzyCompare(*s.upperControl, 11.6 + 3 * sigma));
        QVERIFY(qFuzzyCompare(*s.rangeUpperControl, 3.267 * 1.5));
        QCOMPARE(s.outsideControl, 0);
        QCOMPARE(s.outsideWindow, 0);
    }

    void pointsOutside_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<FigureLimit>("window");
        QTest::addColumn<int>("outsideControl");
        QTest::addColumn<int>("outsideWindow");
        QTest::addColumn<int>("rangesOutside");
        QTest::addColumn<bool>("hasCp");
        QTest::addColumn<bool>("hasCpk");
        // Mean 11, moving ranges average 10/9, upper control 11 + 3 x 0.985 = 13.96; the
        // range's upper limit 3.267 x 10/9 = 3.63, the last range 10.
        QTest::newRow("one jump") << QList<double>{10, 10, 10, 10, 10, 10, 10, 10, 10, 20}
                                  << FigureLimit{std::nullopt, 15.0} << 1 << 1 << 1 << false << true;
        // A shift of level: mean 3, moving ranges average 22/19 = 1.158, control limits
        // 3 -+ 3.08 hold every value, but the jump of 4 is beyond the range's limit 3.78.
        QTest::newRow("level shift") << QList<double>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6}
                                     << FigureLimit{} << 0 << 0 << 1 << false << false;
        QTest::newRow("no limits") << QList<double>{1, 2, 3} << FigureLimit{} << 0 << 0 << 0 << false << false;
        QTest::newRow("no spread") << QList<double>{5, 5, 5} << FigureLimit{4.0, 6.0} << 0 << 0 << 0 << false << false;
        QTest::newRow("one value") << QList<double>{7} << FigureLimit{8.0, 9.0} << 0 << 1 << 0 << false << false;
    }
    void pointsOutside()
    {
        QFETCH(QList<double>, values);
        QFETCH(FigureLimit, window);
        const SpcStatistics s = SpcStatistics::of(values, window);
        QTEST(s.outsideControl, "outsideControl");
        QTEST(s.outsideWindow, "outsideWindow");
        QTEST(HistoryCharts::movingRangesOutside(values, s), "rangesOutside");
        QTEST(s.cp.has_value(), "hasCp");
        QTEST(s.cpk.has_value(), "hasCpk");
    }

    // Round ticks whatever the range: whole steps of 1, 2, 2.5 or 5 times a power of ten,
    // inside the range, about five of them, none for a range of nothing.
    void axisTicks()
    {
        const QList<double> exact = HistoryCharts::axisTicks(231.0, 256.0);
        QCOMPARE(exact, (QList<double>{235, 240, 245, 250, 255}));
        const QPair<double, double> ranges[] = {{243.3, 262.7}, {238.95, 241.35}, {-0.013, 0.118}, {0, 7.84},
                                                {1e-3, 1.7e-3}, {-12, -3},        {0.9, 1.1e6}};
        for (const auto& [low, high] : ranges) {
            const QList<double> ticks = HistoryCharts::axisTicks(low, high);
            const QString at = QStringLiteral("%1..%2").arg(low).arg(high);
            QVERIFY2(ticks.size() >= 3 && ticks.size() <= 7, qPrintable(at));
            const double step = ticks[1] - ticks[0];
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            QVERIFY2(QList<double>({1, 2, 2.5, 5}).contains(std::round(mantissa * 1000) / 1000), qPrintable(at));
            for (double t : ticks) {
                QVERIFY2(t >= low && t <= high, qPrintable(at));
                QVERIFY2(std::fabs(t / step - std::round(t / step)) < 1e-6, qPrintable(at));
            }
        }
        QVERIFY(HistoryCharts::axisTicks(5, 5).isEmpty());
        QVERIFY(HistoryCharts::axisTicks(0, qInf()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpc)
#include "test_spc.moc"
