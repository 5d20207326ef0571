// The gap a lost link leaves in a run (samples marked stale) is marked in the process values
// table and on the chart; a chart without one is untouched.

#include <QtTest>

#include "records/process_values_model.h"
#include "records/record_chart.h"
#include "records/recording.h"
#include "records/run_rules.h"

using namespace RecordChart;

namespace {

constexpr float Interval = 1.0f;

// A warming run: `before` real samples, a gap of `gap` stale ones, then `after` real ones.
Recording runWithGap(int before, int gap, int after)
{
    Recording r;
    r.header.celsius = 1;
    StationStatus s;
    const auto take = [&](int n) {
        for (int i = 0; i < n; ++i) {
            r.TakeSample(s, Interval);
            r.samples.last().tc = 30.0f + float(r.samples.size());
            r.samples.last().tb = 25.0f + float(r.samples.size()) / 2;
        }
    };
    take(before);
    RunRules::fillGap(r, gap, Interval);
    take(after);
    return r;
}

// The columns and rows where two charts differ.
QRect difference(const QImage& a, const QImage& b)
{
    QRect d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                d |= QRect(x, y, 1, 1);
    return d;
}

} // namespace

class TestGapMarks : public QObject
{
    Q_OBJECT

private slots:
    void staleRowsAreGreyedAndSayWhy()
    {
        ProcessValuesModel m;
        m.fill(runWithGap(3, 4, 2).samples);
        QCOMPARE(m.rowCount(), 9);
        for (int row = 0; row < m.rowCount(); ++row) {
            const bool stale = row >= 3 && row < 7;
            for (int column : {int(ProcessValuesModel::No), int(ProcessValuesModel::Tc)}) {
                const QModelIndex i = m.index(row, column);
                QCOMPARE(m.data(i, Qt::BackgroundRole).isValid(), stale);
                QCOMPARE(m.data(i, Qt::ToolTipRole).toString(),
                         stale ? ProcessValuesModel::staleText(Language::English) : QString());
            }
        }
        QCOMPARE(m.data(m.index(4, 0), Qt::BackgroundRole).value<QColor>(), ProcessValuesModel::staleBackground());
        // The times go on over the gap; the values repeat the sample before it.
        QCOMPARE(m.data(m.index(5, ProcessValuesModel::Time)).toString(), QStringLiteral("5.0"));
        QCOMPARE(m.data(m.index(5, ProcessValuesModel::Tc)), m.data(m.index(2, ProcessValuesModel::Tc)));
        m.setLanguageSource([] { return Language::Chinese; });
        QCOMPARE(m.data(m.index(4, 0), Qt::ToolTipRole).toString(), ProcessValuesModel::staleText(Language::Chinese));
        QVERIFY(ProcessValuesModel::staleText(Language::Chinese) != ProcessValuesModel::staleText(Language::English));
    }

    // The same samples with and without their stale marks: the charts differ only in the
    // shaded stretch, from the last real sample before the gap to the first one after it,
    // above the baseline; in it, where no curve or grid line passes, the shade.
    void chartShadesTheGapAndNothingElse_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("language");
        QTest::newRow("a gap in the middle") << 20 << 30 << 40 << int(Language::English);
        QTest::newRow("in Chinese") << 20 << 30 << 40 << int(Language::Chinese);
        QTest::newRow("a gap at the end") << 20 << 30 << 0 << int(Language::English);
        QTest::newRow("two samples, a second") << 20 << 2 << 20 << int(Language::English);
    }

    // A sample the link marks stale now and then (its poll came a tick late) is no gap: the
    // chart is the one of the same samples without the marks.
    void chartLeavesSingleStaleSamplesAlone_data()
    {
        QTest::addColumn<float>("interval");
        QTest::addColumn<QList<int>>("stale");
        QTest::newRow("one now and then") << 0.5f << QList<int>{3, 14, 30};
        QTest::newRow("two in a row, under a second") << 0.1f << QList<int>{40, 41, 80};
    }
    void chartLeavesSingleStaleSamplesAlone()
    {
        QFETCH(float, interval);
        QFETCH(QList<int>, stale);
        Recording r = runWithGap(100, 0, 0);
        for (int i : stale)
            r.samples[i].stale = true;
        Recording unmarked = r;
        for (RecordSample& s : unmarked.samples)
            s.stale = false;
        QImage marked = newImage();
        QImage plain = newImage();
        DrawChart(marked, r, interval, ChartStyle());
        DrawChart(plain, unmarked, interval, ChartStyle());
        QCOMPARE(marked, plain);
    }
    void chartShadesTheGapAndNothingElse()
    {
        QFETCH(int, before);
        QFETCH(int, gap);
        QFETCH(int, after);
        QFETCH(int, language);
        ChartStyle style;
        style.language = Language(language);
        const Recording withGap = runWithGap(before, gap, after);
        Recording unmarked = withGap;
        for (RecordSample& s : unmarked.samples)
            s.stale = false;

        QImage marked = newImage();
        QImage plain = newImage();
        const int scale = DrawChart(marked, withGap, Interval, style);
        QCOMPARE(DrawChart(plain, unmarked, Interval, style), scale);
        const int last = std::min(before + gap, int(withGap.samples.size()) - 1);
        const int x0 = LeftX + (before - 1) * scale;
        const int x1 = LeftX + last * scale;
        const QRect d = difference(marked, plain);
        QVERIFY(!d.isEmpty());
        QVERIFY2(QRect(x0, 0, x1 - x0 + 1, Baseline).contains(d),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(d.x()).arg(d.y()).arg(d.width()).arg(d.height())));
        QCOMPARE(marked.pixelColor((x0 + x1) / 2, 20), QColor(228, 228, 228));
        QCOMPARE(plain.pixelColor((x0 + x1) / 2, 20), QColor(Qt::white));
        // Every other way of drawing gives the same pixels.
        QImage every = newImage();
        DrawChart(every, withGap, Interval, style, Segments::Every);
        QCOMPARE(every, marked);
    }
};

QTEST_MAIN(TestGapMarks)
#include "test_gap_marks.moc"
