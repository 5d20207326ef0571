/*
 * Tests the comparison of several recordings. Each run is judged against a process window that
 * checks only the peak. The runs are then ranked by their index, compared with the first run,
 * written as CSV in rank order and shifted so they line up where they cross the liquidus. The
 * triangle helper builds runs whose peak and crossing time follow directly from the peak value, so
 * each expected number can be worked out by hand.
 */
#include <QtTest>

#include "known_runs.h"
#include "records/compare_runs.h"

namespace {

// At 1 s per sample: 25 °C for `delay` seconds, then 2 °C/s up to `peak` and 2 °C/s down
// to 25 °C again.
Recording triangle(double peak, int delay = 0)
{
    // Seconds of rising at 2 °C/s, truncated. For a peak of 241 this gives up = 108, and the rise
    // tops out at 25 + 216 = 241 exactly. For a peak of 150 it gives 62: the rise stops at 149 and
    // the fall starts at 148, so 150 itself is never sampled.
    const int up = int((peak - 25) / 2);
    Recording r;
    r.header.sampleInterval = 1;
    // delay + 2 * up + 1 samples: the flat start, the rise and an equally long fall back to peak -
    // 2 * up.
    r.samples = KnownRuns::build(delay + 2 * up + 1, 1.0f, [=](int i) {
        // Sample i == delay is still flat, so t = 1 is the first heated sample.
        if (i <= delay)
            return 25.0;
        const int t = i - delay;
        return t <= up ? 25.0 + 2 * t : peak - 2 * (t - up);
    });
    return r;
}

// Only the peak is judged, 221 - 261 °C: the index is |peak - 241| / 20.
ProcessWindow peakWindow()
{
    ProcessWindow w;
    for (FigureLimit& l : w.limits)
        l = FigureLimit();
    // Every limit is first reset to a plain FigureLimit, so the expected indexes below come from
    // the peak alone.
    w.limit(ProcessFigure::Peak) = {221.0, 261.0};
    return w;
}

} // namespace

class TestCompareRuns : public QObject
{
    Q_OBJECT

private slots:
    void runsAreRankedByTheirIndex();
    void differencesAreToTheFirstRun();
    void csvListsTheRunsByRank();
    void liquidusAlignment();
};

void TestCompareRuns::runsAreRankedByTheirIndex()
{
    // Indexes are |peak - 241| / 20 as a percentage. C 225 gives 80, A 241 gives 0, D 271 gives
    // 150, and B 251 and B2 231 both give 50. Sorted, that is A, B, B2, C, D, with the empty run
    // last.
    const RunComparison c = RunComparison::of({{QStringLiteral("C.sld"), triangle(225)},
                                               {QStringLiteral("A.sld"), triangle(241)},
                                               {QStringLiteral("D.sld"), triangle(271)},
                                               {QStringLiteral("B.sld"), triangle(251)},
                                               {QStringLiteral("short.sld"), Recording()},
                                               {QStringLiteral("B2.sld"), triangle(231)}},
                                              peakWindow(), RunComparison::Alignment::Start);
    QCOMPARE(c.runs().size(), 6);
    QCOMPARE(c.runs()[1].judgement.index.value(), 0.0);
    QCOMPARE(c.runs()[0].judgement.index.value(), 80.0);
    QCOMPARE(c.runs()[2].judgement.index.value(), 150.0);
    // An empty recording yields no index at all rather than 0.
    QVERIFY(!c.runs()[4].judgement.index);
    // Equal indexes (B 251 and B2 231, both 50 %) keep the order given; no index comes last.
    QCOMPARE(c.ranking(), (QList<int>{1, 3, 5, 0, 2, 4}));
}

void TestCompareRuns::differencesAreToTheFirstRun()
{
    const RunComparison c =
        RunComparison::of({{QStringLiteral("first.sld"), triangle(225)}, {QStringLiteral("second.sld"), triangle(241)}},
                          peakWindow(), RunComparison::Alignment::Start);
    // Differences are this run minus the first run: 241 - 225 = 16 for the second run, and 0 for
    // the first run against itself.
    QCOMPARE(c.differenceToFirst(0, ProcessFigure::Peak).value(), 0.0);
    QCOMPARE(c.differenceToFirst(1, ProcessFigure::Peak).value(), 16.0);
    // Above 217 °C: 2 x (peak - 217) / 2 s; 8 s against 24 s.
    QCOMPARE(c.runs()[0].figures.value(ProcessFigure::TimeAboveLiquidus).value(), 8.0);
    QCOMPARE(c.differenceToFirst(1, ProcessFigure::TimeAboveLiquidus).value(), 16.0);
    // Index 2 is past the two runs given, so the test expects no value.
    QVERIFY(!c.differenceToFirst(2, ProcessFigure::Peak));
}

void TestCompareRuns::csvListsTheRunsByRank()
{
    const RunComparison c =
        RunComparison::of({{QStringLiteral("a,\"b\".sld"), triangle(225)}, {QStringLiteral("A.sld"), triangle(241)}},
                          peakWindow(), RunComparison::Alignment::Start);
    // Splitting leaves an empty last part after the final line break: a heading, two rows and that
    // empty part.
    const QStringList lines = c.csv().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[3].isEmpty());
    QVERIFY(
        lines[0].startsWith(QStringLiteral("rank,file,unit,indexPercent,peak,peakDiff,timeToPeak,timeToPeakDiff,")));
    QVERIFY(lines[0].endsWith(QStringLiteral(",difference,differenceDiff")));
    // Rank 1 is A.sld with index 0. Its peak is 16 above the first run given (225), while that
    // run's own difference is 0.
    QVERIFY2(lines[1].startsWith(QStringLiteral("1,A.sld,C,0.0,241.0,16.0,")), qPrintable(lines[1]));
    // The name with a comma and quotes is wrapped in quotes, with the inner quotes doubled.
    QVERIFY2(lines[2].startsWith(QStringLiteral("2,\"a,\"\"b\"\".sld\",C,80.0,225.0,0.0,")), qPrintable(lines[2]));
    QCOMPARE(lines[1].count(QLatin1Char(',')), lines[0].count(QLatin1Char(',')));
}

void TestCompareRuns::liquidusAlignment()
{
    // 217 °C is crossed 96 s after the ramp starts: at 96 s, and at 116 s after a 20 s wait.
    const RunComparison c = RunComparison::of({{QStringLiteral("a"), triangle(241)},
                                               {QStringLiteral("b"), triangle(241, 20)},
                                               {QStringLiteral("cold"), triangle(200)}},
                                              peakWindow(), RunComparison::Alignment::Liquidus);
    // 25 + 2t = 217 at t = 96, and b adds its 20 s wait.
    QCOMPARE(c.runs()[0].offset, 96.0);
    QCOMPARE(c.runs()[1].offset, 116.0);
    QVERIFY(!c.runs()[1].notCrossed);
    QCOMPARE(c.runs()[2].offset, 0.0);
    // The 200 °C run never reaches 217, so it is flagged and left unshifted.
    QVERIFY(c.runs()[2].notCrossed);
    // Between samples, on the straight line: 216 at 10 s, 218 at 11 s.
    QList<RecordSample> s = KnownRuns::build(3, 1.0f, [](int i) { return i == 0 ? 100.0 : i == 1 ? 216.0 : 220.0; });
    // Linear between 216 at 1 s and 220 at 2 s: 1 + (217 - 216) / (220 - 216) = 1.25.
    QCOMPARE(RunComparison::liquidusCrossing(s, 217).value(), 1.25);
    // A run that is at 230 from its first sample gives no crossing.
    QVERIFY(!RunComparison::liquidusCrossing(KnownRuns::build(3, 1.0f, [](int) { return 230.0; }), 217));

    const RunComparison start =
        RunComparison::of({{QStringLiteral("b"), triangle(241, 20)}}, peakWindow(), RunComparison::Alignment::Start);
    // With start alignment the 20 s wait stays in the run: the offset is 0.
    QCOMPARE(start.runs()[0].offset, 0.0);
}

QTEST_MAIN(TestCompareRuns)
#include "test_compare_runs.moc"
