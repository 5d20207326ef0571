#include <QTest>

#include "history/spc.h"

Q_DECLARE_METATYPE(FigureLimit)

// The control chart's figures against hand computations.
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
        QTest::addColumn<bool>("hasCp");
        QTest::addColumn<bool>("hasCpk");
        // Mean 11, moving ranges average 10/9, upper control 11 + 3 x 0.985 = 13.96.
        QTest::newRow("one jump") << QList<double>{10, 10, 10, 10, 10, 10, 10, 10, 10, 20}
                                  << FigureLimit{std::nullopt, 15.0} << 1 << 1 << false << true;
        QTest::newRow("no limits") << QList<double>{1, 2, 3} << FigureLimit{} << 0 << 0 << false << false;
        QTest::newRow("no spread") << QList<double>{5, 5, 5} << FigureLimit{4.0, 6.0} << 0 << 0 << false << false;
        QTest::newRow("one value") << QList<double>{7} << FigureLimit{8.0, 9.0} << 0 << 1 << false << false;
    }
    void pointsOutside()
    {
        QFETCH(QList<double>, values);
        QFETCH(FigureLimit, window);
        const SpcStatistics s = SpcStatistics::of(values, window);
        QTEST(s.outsideControl, "outsideControl");
        QTEST(s.outsideWindow, "outsideWindow");
        QTEST(s.cp.has_value(), "hasCp");
        QTEST(s.cpk.has_value(), "hasCpk");
    }
};

QTEST_GUILESS_MAIN(TestSpc)
#include "test_spc.moc"
