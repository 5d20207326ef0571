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

    // The names of the chart's levels never overlap: levels of one value (no spread at all:
    // mean and control limits alike) share a label, close ones are moved a line apart and
    // stay inside the chart while there is room. Ten pixels a degree, lines of 16 pixels,
    // the chart from 0 to 300.
    void levelLabelsAreReadable_data()
    {
        QTest::addColumn<QList<double>>("values"); // the mean, UCL, LCL, USL, LSL
        QTest::addColumn<QStringList>("texts");    // top to bottom
        QTest::newRow("no spread") << QList<double>{240, 240, 240, 250, 230}
                                   << QStringList{"USL 250.00", "Mean = UCL = LCL 240.00", "LSL 230.00"};
        QTest::newRow("limits near the mean")
            << QList<double>{240, 240.5, 239.5, 250, 230}
            << QStringList{"USL 250.00", "UCL 240.50", "Mean 240.00", "LCL 239.50", "LSL 230.00"};
        QTest::newRow("a control limit on the window's")
            << QList<double>{240, 250, 230, 250, 230}
            << QStringList{"UCL = USL 250.00", "Mean 240.00", "LCL = LSL 230.00"};
        QTest::newRow("crowded at the bottom")
            << QList<double>{231, 230.8, 230.6, 230.4, 230.2}
            << QStringList{"Mean 231.00", "UCL 230.80", "LCL 230.60", "USL 230.40", "LSL 230.20"};
    }
    void levelLabelsAreReadable()
    {
        QFETCH(QList<double>, values);
        const QStringList names = {"Mean", "UCL", "LCL", "USL", "LSL"};
        QList<HistoryCharts::Level> levels;
        for (int i = 0; i < values.size(); ++i)
            levels.append({names[i], values[i]});
        const double line = 16;
        const QList<HistoryCharts::LevelLabel> labels = HistoryCharts::levelLabels(
            levels, [](double v) { return (260 - v) * 10; }, line, 0, 300);
        QStringList texts;
        for (const HistoryCharts::LevelLabel& l : labels)
            texts << l.text;
        QTEST(texts, "texts");
        for (qsizetype k = 0; k < labels.size(); ++k) {
            QVERIFY2(labels[k].y >= 0 && labels[k].y <= 300, qPrintable(labels[k].text));
            if (k > 0)
                QVERIFY2(labels[k].y - labels[k - 1].y >= line - 1e-9, qPrintable(labels[k].text));
        }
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
