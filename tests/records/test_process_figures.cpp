// Figures of a run from records built here with known answers, and how they stand against
// the process window.

#include <QtTest>

#include "known_runs.h"
#include "records/figure_texts.h"
#include "records/process_figures.h"
#include "records/recording.h"

namespace {

using KnownRuns::build;
using KnownRuns::trapezoid;

RecordHeader celsiusHeader()
{
    RecordHeader h;
    h.celsius = 1;
    return h;
}

// A run from 26 °C at one reading a second: each step is {rate, until} (rising or falling
// at rate °C/s until the value is reached) or {0, seconds} (held that long).
QList<double> profile(const QList<QPair<double, double>>& steps)
{
    QList<double> v{26};
    for (const auto& [rate, until] : steps) {
        if (rate == 0) {
            for (int i = 0; i < int(until); ++i)
                v << v.last();
            continue;
        }
        while (rate > 0 ? v.last() < until : v.last() > until)
            v << v.last() + rate;
    }
    return v;
}

// Samples at 1 s, with Tb and the actuators steady: a board that holds
// gives samples equal to the one before, and every one of them is a reading.
QList<RecordSample> held(const QList<double>& tc)
{
    QList<RecordSample> s = build(int(tc.size()), 1.0f, [&](int i) { return tc[i]; });
    for (RecordSample& r : s) {
        r.tb = 80;
        r.topHeater = 1;
    }
    return s;
}

// Every figure of `f` written out exactly, for comparing two computations bit for bit.
QString exactly(const ProcessFigures& f)
{
    const auto number = [](std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("-"); };
    QStringList parts{QString::number(f.staleSamples), number(f.difference)};
    for (const auto curve : {ProcessFigures::Curve::Tc, ProcessFigures::Curve::Tb}) {
        const std::optional<CurveFigures>& c = curve == ProcessFigures::Curve::Tc ? f.tc : f.tb;
        parts << (c ? number(c->peakTime) : QStringLiteral("none"));
        for (ProcessFigure fig : kProcessFigures)
            parts << number(f.value(fig, curve));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestProcessFigures : public QObject
{
    Q_OBJECT

private slots:
    void trapezoidGivesItsRampsPlateauAndLine()
    {
        const ProcessFigures f = ProcessFigures::of(build(201, 1.0f, trapezoid), celsiusHeader(), ProcessWindow());
        QVERIFY(f.tc);
        QCOMPARE(f.liquidusSource, ProcessFigures::LiquidusSource::Window);
        QCOMPARE(f.liquidus, 217.0);
        QCOMPARE(f.rateWindow, 10.0);
        QCOMPARE(f.staleSamples, 0);
        QCOMPARE(f.tc->peak, 225.0);
        QCOMPARE(f.tc->peakTime, 100.0); // the first sample at the peak
        QCOMPARE(*f.tc->timeToPeak, 100.0);
        // 217 is crossed exactly at the samples of 96 s and 152 s.
        QCOMPARE(f.tc->timeAboveLiquidus, 56.0);
        // 220 at 97.5 s, level to 150 s, 220 again at 151.25 s.
        QCOMPARE(f.tc->timeNearPeak, 53.75);
        // 217 -> 225 in 4 s; from the last sample at the peak (150 s) down to 217 in 2 s.
        QCOMPARE(*f.tc->rampUp, 2.0);
        QCOMPARE(*f.tc->rampDown, 4.0);
        // 150 at 62.5 s, 200 at 87.5 s on the way up.
        QCOMPARE(*f.tc->soakTime, 25.0);
        QCOMPARE(*f.tc->heatingRate, 2.0);
        QCOMPARE(*f.tc->coolingRate, 4.0);

        // Tb rises 0.5 °C/s all along and never reaches the soak band.
        QVERIFY(f.tb);
        QCOMPARE(f.tb->peak, 125.0);
        QCOMPARE(f.tb->peakTime, 200.0);
        QCOMPARE(f.tb->timeAboveLiquidus, 0.0);
        QVERIFY(!f.tb->soakTime);
        QVERIFY(!f.tb->rampUp);
        QCOMPARE(*f.tb->heatingRate, 0.5);
        QCOMPARE(*f.tb->coolingRate, 0.0);
        QCOMPARE(*f.difference, 150.0); // 225 against 75 at 100 s
    }

    void idleStartIsNotTimeToPeak()
    {
        // Recording switched on 30 s before the heating, at 20 °C: time to peak runs from
        // 25 °C, which the ramp (2 °C/s from 20) passes at 32.5 s.
        const auto late = [](int i) { return i < 30 ? 20.0 : std::min(20.0 + 2 * (i - 30), 225.0); };
        const ProcessFigures f = ProcessFigures::of(build(160, 1.0f, late), celsiusHeader(), ProcessWindow());
        QCOMPARE(f.tc->peakTime, 133.0);
        QCOMPARE(*f.tc->timeToPeak, 100.5);
        // A run started warm never was at 25 °C: no time to peak.
        const ProcessFigures warm =
            ProcessFigures::of(build(100, 1.0f, [](int i) { return 60.0 + i; }), celsiusHeader(), ProcessWindow());
        QVERIFY(!warm.tc->timeToPeak);
    }

    // Known answers of runs built here, sample by sample (1 s, whole degrees, Tb and the
    // actuators steady while the board holds).
    void knownRuns_data()
    {
        QTest::addColumn<QList<RecordSample>>("samples");
        QTest::addColumn<double>("timeAboveLiquidus");
        QTest::addColumn<double>("timeNearPeak");
        QTest::addColumn<int>("verdict");

        // From 26 °C: 2 °C/s to 150, 0.5 °C/s to 200 (a 100 s soak), 2 °C/s to 216, held
        // 60 s, 2 °C/s to 240 and down at 0.5 °C/s to 200. Above 217 from 230.5 s to 288 s:
        // 57.5 s, a Fail. Dropping the hold as "repeats" drew the line across it, gave
        // 87.5 s and a Pass.
        QTest::newRow("hold below the liquidus")
            << held(profile({{2, 150}, {0.5, 200}, {2, 216}, {0, 60}, {2, 240}, {-0.5, 200}})) << 57.5 << 12.5
            << int(Verdict::Fail);
        // The same with 30 s held at the peak.
        QTest::newRow("hold at the peak")
            << held(profile({{2, 150}, {0.5, 200}, {2, 216}, {0, 60}, {2, 240}, {0, 30}, {-0.5, 200}})) << 87.5 << 42.5
            << int(Verdict::Pass);
    }
    void knownRuns()
    {
        QFETCH(QList<RecordSample>, samples);
        QFETCH(double, timeAboveLiquidus);
        QFETCH(double, timeNearPeak);
        QFETCH(int, verdict);
        const ProcessFigures f = ProcessFigures::of(samples, celsiusHeader(), ProcessWindow());
        QCOMPARE(f.staleSamples, 0);
        QCOMPARE(f.tc->timeAboveLiquidus, timeAboveLiquidus);
        QCOMPARE(f.tc->timeNearPeak, timeNearPeak);
        QCOMPARE(*f.tc->rampUp, 2.0);
        QCOMPARE(*f.tc->rampDown, 0.5);
        QCOMPARE(*f.tc->soakTime, 100.0);
        QCOMPARE(int(ProcessJudgement::of(f, ProcessWindow()).verdict), verdict);
    }

    void noisyRampKeepsItsSlope()
    {
        // A true 2.5 °C/s ramp read as whole degrees at 0.5 s with ±1 °C of noise: the least
        // squares over 10 s stay within 0.3 °C/s of it, and it passes a 3 °C/s maximum.
        uint32_t seed = 12345;
        const auto noise = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % 3) - 1;
        };
        QList<RecordSample> s = build(200, 0.5f, [&](int i) { return std::nearbyint(25 + 1.25 * i) + noise(); });
        const ProcessFigures f = ProcessFigures::of(s, celsiusHeader(), ProcessWindow());
        QVERIFY2(qAbs(*f.tc->heatingRate - 2.5) < 0.3, qPrintable(QString::number(*f.tc->heatingRate)));
        QCOMPARE(ProcessJudgement::of(f, ProcessWindow()).check(ProcessFigure::HeatingRate).mark, FigureMark::Pass);
    }

    void staleSamplesMarkedByTheLinkAreLeftOut()
    {
        // 2 °C/s at 0.5 s. The station's frames stopped after sample 19: samples 20..29
        // repeat it exactly, then the true ramp goes on; at the end five more repeats.
        QList<RecordSample> s = build(61, 0.5f, [](int i) { return 25 + i; });
        for (int i = 20; i < 30; ++i) {
            const float time = s[i].time;
            s[i] = s[19];
            s[i].time = time;
            s[i].dT = 0;
        }
        for (int i = 61; i < 66; ++i) {
            RecordSample r = s.last();
            r.time = float(i * 0.5);
            r.dT = 0;
            s.append(r);
        }
        RecordHeader h = celsiusHeader();
        h.TL = 50; // the station's liquidus, crossed inside the silent stretch
        ProcessWindow w;
        w.rateWindow = 2;

        // Without marks (a record file as it stands) the repeats are readings: a level step
        // and then 11 degrees in one step.
        const ProcessFigures asItStands = ProcessFigures::of(s, h, w);
        QCOMPARE(asItStands.staleSamples, 0);
        QVERIFY(*asItStands.tc->heatingRate > 4);
        // 50 between 44 at 14.5 s and 55 at 15 s, then above it to the end at 32.5 s.
        QCOMPARE(asItStands.tc->timeAboveLiquidus, 32.5 - (14.5 + 6.0 / 11 * 0.5));

        // Marked by the link: bridged, not stepped.
        for (int i = 20; i < 30; ++i)
            s[i].stale = true;
        for (int i = 61; i < 66; ++i)
            s[i].stale = true;
        const ProcessFigures f = ProcessFigures::of(s, h, w);
        QCOMPARE(f.staleSamples, 15);
        QCOMPARE(f.liquidusSource, ProcessFigures::LiquidusSource::Record);
        QCOMPARE(f.liquidus, 50.0);
        QCOMPARE(*f.tc->heatingRate, 2.0);
        QCOMPARE(*f.tc->coolingRate, 0.0);
        // On the bridged line 50 is reached at 12.5 s; the figures end at the last fresh
        // sample (30 s), not at the repeats behind it.
        QCOMPARE(f.tc->timeAboveLiquidus, 17.5);
        QCOMPARE(f.tc->peak, 85.0);
        QCOMPARE(f.tc->peakTime, 30.0);
    }

    void fahrenheitRecordGivesFahrenheit()
    {
        // 80 °F, 4 °F/s up to 440 at 90 s, level until 120 s, 8 °F/s down to 80 at 165 s.
        const auto ramp = [](int i) { return i <= 90 ? 80.0 + 4 * i : i <= 120 ? 440.0 : 440.0 - 8 * (i - 120); };
        RecordHeader h;
        h.celsius = 0;
        const ProcessWindow window;
        const ProcessFigures f = ProcessFigures::of(build(166, 1.0f, ramp), h, window);
        QVERIFY(!f.celsius);
        QVERIFY(qAbs(f.liquidus - 422.6) < 1e-9); // 217 °C
        QCOMPARE(f.soakLow, 302.0);
        QCOMPARE(f.soakHigh, 392.0);
        QCOMPARE(f.tc->peak, 440.0);
        QCOMPARE(*f.tc->heatingRate, 4.0);
        QCOMPARE(*f.tc->coolingRate, 8.0);
        QVERIFY(qAbs(f.tc->timeAboveLiquidus - (122.175 - 85.65)) < 1e-6);
        QCOMPARE(*f.tc->soakTime, 22.5);                        // 302 at 55.5 s, 392 at 78 s
        QVERIFY(!f.tc->timeToPeak);                             // started at 80 °F, never at 77 °F (25 °C)
        QCOMPARE(f.tc->timeNearPeak, 30.0 + 9.0 / 4 + 9.0 / 8); // within 9 °F of the peak

        const ProcessJudgement j = ProcessJudgement::of(f, window);
        QCOMPARE(*j.check(ProcessFigure::Peak).limit.min, 455.0);
        QCOMPARE(*j.check(ProcessFigure::Peak).limit.max, 482.0);
        QCOMPARE(j.check(ProcessFigure::Peak).mark, FigureMark::Fail);        // 440 < 455
        QCOMPARE(j.check(ProcessFigure::HeatingRate).mark, FigureMark::Pass); // 4 <= 5.4
        QCOMPARE(j.check(ProcessFigure::CoolingRate).mark, FigureMark::Pass); // 8 <= 10.8
        QCOMPARE(j.verdict, Verdict::Fail);
    }

    void processWindowIndex_data()
    {
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("index");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("mark");
        QTest::newRow("centre") << 242.5 << 0.0 << 7.5 << int(FigureMark::Pass);
        QTest::newRow("edge") << 250.0 << 100.0 << 0.0 << int(FigureMark::Pass);
        QTest::newRow("a quarter in") << 237.5 << 66.66666666666667 << 2.5 << int(FigureMark::Pass);
        QTest::newRow("outside") << 255.0 << 166.66666666666669 << -5.0 << int(FigureMark::Fail);
    }
    void processWindowIndex()
    {
        QFETCH(double, peak);
        QFETCH(double, index);
        QFETCH(double, margin);
        QFETCH(int, mark);
        ProcessFigures f;
        CurveFigures c;
        c.peak = peak;
        c.heatingRate = 2.9; // one limit: judged, out of the index
        f.tc = c;
        ProcessWindow w;
        w.limits = {};
        w.limit(ProcessFigure::Peak) = {235.0, 250.0};
        w.limit(ProcessFigure::HeatingRate).max = 3.0;
        const ProcessJudgement j = ProcessJudgement::of(f, w);
        QCOMPARE(int(j.check(ProcessFigure::Peak).mark), mark);
        QCOMPARE(*j.check(ProcessFigure::Peak).indexPercent, index);
        QCOMPARE(*j.check(ProcessFigure::Peak).margin, margin);
        QCOMPARE(*j.index, index);
        QVERIFY(!j.check(ProcessFigure::HeatingRate).indexPercent);
        QVERIFY(qAbs(*j.check(ProcessFigure::HeatingRate).margin - 0.1) < 1e-9);
        // No figure with both limits: no index.
        w.limit(ProcessFigure::Peak) = {};
        QVERIFY(!ProcessJudgement::of(f, w).index);
    }

    void liveStatesWhileRecording()
    {
        // The trapezoid fed sample by sample: in progress (never Fail) until the end, then
        // the final verdict. The peak of 225 stays below the default minimum of 235, which
        // only the end can tell.
        const QList<RecordSample> all = build(201, 1.0f, trapezoid);
        QList<RecordSample> s;
        for (const RecordSample& r : all) {
            s.append(r);
            const ProcessFigures f = ProcessFigures::of(s, celsiusHeader(), ProcessWindow());
            const ProcessJudgement j = ProcessJudgement::of(f, ProcessWindow(), true);
            QVERIFY(j.live);
            QCOMPARE(j.verdict, Verdict::InProgress);
            QVERIFY(!j.index); // the index comes with the verdict
            for (const ProcessJudgement::Check& c : j.checks) {
                QVERIFY(c.mark != FigureMark::Fail && c.mark != FigureMark::Pass);
                QVERIFY(!c.margin && !c.indexPercent);
            }
        }
        QCOMPARE(ProcessJudgement::of(ProcessFigures::of(s, celsiusHeader(), ProcessWindow()), ProcessWindow()).verdict,
                 Verdict::Fail);

        // A peak above the maximum has failed for good as soon as it is there.
        ProcessWindow w;
        w.limit(ProcessFigure::Peak) = {100.0, 120.0};
        QList<RecordSample> hot;
        QList<Verdict> seen;
        for (int n = 1; n <= 60; ++n) {
            hot = build(n, 1.0f, trapezoid);
            const ProcessJudgement j = ProcessJudgement::of(ProcessFigures::of(hot, celsiusHeader(), w), w, true);
            if (seen.isEmpty() || seen.last() != j.verdict)
                seen << j.verdict;
        }
        QCOMPARE(seen, (QList<Verdict>{Verdict::InProgress, Verdict::FailSoFar}));
        const ProcessJudgement j = ProcessJudgement::of(ProcessFigures::of(hot, celsiusHeader(), w), w, true);
        QCOMPARE(j.check(ProcessFigure::Peak).mark, FigureMark::FailSoFar);
        QVERIFY(*j.check(ProcessFigure::Peak).indexPercent > 100); // outside for good
        QVERIFY(*j.check(ProcessFigure::Peak).margin < 0);
        QVERIFY(!j.index);
        QCOMPARE(j.check(ProcessFigure::TimeAboveLiquidus).mark, FigureMark::InProgress); // 0 s < 60 s, for now
    }

    void tooFewSamplesGiveNoFigures_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one sample") << 1;
    }
    void tooFewSamplesGiveNoFigures()
    {
        QFETCH(int, count);
        const ProcessFigures f = ProcessFigures::of(build(count, 1.0f, trapezoid), celsiusHeader(), ProcessWindow());
        QVERIFY(f.isEmpty());
        QVERIFY(!f.tb);
        QVERIFY(!f.difference);
        const ProcessJudgement j = ProcessJudgement::of(f, ProcessWindow());
        QCOMPARE(j.verdict, Verdict::None);
        QCOMPARE(j.check(ProcessFigure::Peak).mark, FigureMark::Missing);
        QCOMPARE(j.check(ProcessFigure::TimeToPeak).mark, FigureMark::NoLimit);
    }

    void runBelowLiquidusHasNoTimeAboveIt()
    {
        // Up to 200 and down again: 0 s above 217, which the window fails, the code does not.
        const auto low = [](int i) { return i <= 80 ? 40.0 + 2 * i : 200.0 - 2 * (i - 80); };
        const ProcessFigures f = ProcessFigures::of(build(120, 1.0f, low), celsiusHeader(), ProcessWindow());
        QVERIFY(f.tc);
        QCOMPARE(f.tc->timeAboveLiquidus, 0.0);
        const ProcessJudgement j = ProcessJudgement::of(f, ProcessWindow());
        QCOMPARE(j.check(ProcessFigure::TimeAboveLiquidus).mark, FigureMark::Fail);
        QCOMPARE(j.verdict, Verdict::Fail);
    }

    void damagedValuesAreSkipped()
    {
        QList<RecordSample> s = build(50, 1.0f, trapezoid);
        s[10].tc = std::numeric_limits<float>::quiet_NaN();
        s[20].time = std::numeric_limits<float>::infinity();
        s[30].time = 5; // goes back in time
        const ProcessFigures f = ProcessFigures::of(s, celsiusHeader(), ProcessWindow());
        QCOMPARE(f.tc->peak, 123.0);
        QCOMPARE(*f.tc->heatingRate, 2.0);
    }

    // The export takes the figures from the samples where they lie in the file, a piece at a
    // time: the same figures, to the last bit, as from the list of samples, whatever the
    // pieces and whatever record one reader gathered before.
    void readingsFromFileRecordsGiveTheSameFigures()
    {
        QList<QList<RecordSample>> runs;
        // A noisy run up and down at 0.5 s, Tb beside it.
        uint32_t seed = 7;
        runs << build(3000, 0.5f, [&seed](int i) {
            seed = seed * 1103515245u + 12345u;
            return std::nearbyint(130 + 110 * std::sin(i / 300.0)) + int((seed >> 16) % 5) - 2;
        });
        // The same with stale stretches (one at the very start, one at the end), damaged
        // values and Tb lost half-way.
        runs << runs[0];
        for (int i = 1500; i < 3000; ++i)
            runs[1][i].tb = 0;
        for (int i : {0, 1, 500, 501, 502, 1364, 1365, 2999})
            runs[1][i].stale = true;
        runs[1][40].tc = std::numeric_limits<float>::quiet_NaN();
        runs[1][41].tb = -std::numeric_limits<float>::infinity();
        runs[1][900].time = 3;
        // No bottom temperature, a short record, one sample.
        runs << held(profile({{2, 150}, {0.5, 200}, {2, 240}, {-1, 150}}));
        for (RecordSample& r : runs.last())
            r.tb = 0;
        runs << build(12, 1.0f, trapezoid) << build(1, 1.0f, trapezoid);
        RecordHeader fahrenheit = celsiusHeader();
        fahrenheit.celsius = 0;
        fahrenheit.TL = 430;

        FigureReadings readings;
        for (const RecordHeader& header : {celsiusHeader(), fahrenheit}) {
            for (const QList<RecordSample>& samples : runs) {
                QByteArray records(samples.size() * RecordSample::FileSize, '\0');
                QList<int> stale;
                for (int i = 0; i < samples.size(); ++i) {
                    samples[i].write(reinterpret_cast<uint8_t*>(records.data()) + i * RecordSample::FileSize);
                    if (samples[i].stale)
                        stale << i;
                }
                const QString expected = exactly(ProcessFigures::of(samples, header, ProcessWindow()));
                for (const int piece : {int(samples.size()), 1, 7, 1365}) {
                    readings.begin(int(samples.size()), stale);
                    for (int at = 0; at < samples.size(); at += piece)
                        readings.addRecords(reinterpret_cast<const uint8_t*>(records.constData())
                                                + at * RecordSample::FileSize,
                                            std::min(piece, int(samples.size()) - at));
                    // More records than the record has are not taken.
                    readings.addRecords(reinterpret_cast<const uint8_t*>(records.constData()), 1);
                    QCOMPARE(exactly(readings.figures(header, ProcessWindow())), expected);
                }
            }
        }
    }

    void marksAtTheLimits_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("mark");
        const int pass = int(FigureMark::Pass);
        const int fail = int(FigureMark::Fail);
        const int peak = int(ProcessFigure::Peak);
        const int tal = int(ProcessFigure::TimeAboveLiquidus);
        const int heat = int(ProcessFigure::HeatingRate);
        QTest::newRow("peak at its minimum") << peak << 235.0 << pass;
        QTest::newRow("peak at its maximum") << peak << 250.0 << pass;
        QTest::newRow("peak shown 234.9") << peak << 234.94 << fail;
        QTest::newRow("peak shown 250.1") << peak << 250.06 << fail;
        QTest::newRow("tal shown 60.0") << tal << 59.96 << pass;
        QTest::newRow("tal 150") << tal << 150.0 << pass;
        QTest::newRow("tal 150.1") << tal << 150.1 << fail;
        QTest::newRow("heating shown 3.00") << heat << 3.004 << pass;
        QTest::newRow("heating 3.01") << heat << 3.01 << fail;
        QTest::newRow("heating 0") << heat << 0.0 << pass; // no minimum by default
    }
    void marksAtTheLimits()
    {
        QFETCH(int, figure);
        QFETCH(double, value);
        QFETCH(int, mark);
        // A run inside every default limit, with one figure set to the value.
        ProcessFigures f;
        CurveFigures c;
        c.peak = 240;
        c.timeAboveLiquidus = 90;
        c.soakTime = 90;
        c.heatingRate = 2;
        c.coolingRate = 4;
        switch (ProcessFigure(figure)) {
        case ProcessFigure::Peak:
            c.peak = value;
            break;
        case ProcessFigure::TimeAboveLiquidus:
            c.timeAboveLiquidus = value;
            break;
        case ProcessFigure::HeatingRate:
            c.heatingRate = value;
            break;
        default:
            QFAIL("not in the table");
        }
        f.tc = c;
        const ProcessJudgement j = ProcessJudgement::of(f, ProcessWindow());
        QCOMPARE(int(j.check(ProcessFigure(figure)).mark), mark);
        QCOMPARE(j.verdict, mark == int(FigureMark::Pass) ? Verdict::Pass : Verdict::Fail);
        // Without a bottom temperature the difference is not judged even with a limit.
        ProcessWindow w;
        w.limit(ProcessFigure::Difference).max = 50;
        QCOMPARE(ProcessJudgement::of(f, w).check(ProcessFigure::Difference).mark, FigureMark::NotApplicable);
    }

    void missingRateLeavesNoVerdict()
    {
        // 1.5 s of samples: shorter than the 10 s window, so no slopes yet.
        ProcessFigures f =
            ProcessFigures::of(build(4, 0.5f, [](int i) { return 240 + i; }), celsiusHeader(), ProcessWindow());
        QVERIFY(f.tc);
        QVERIFY(!f.tc->heatingRate);
        ProcessWindow w;
        w.limit(ProcessFigure::TimeAboveLiquidus) = {};
        w.limit(ProcessFigure::SoakTime) = {};
        const ProcessJudgement j = ProcessJudgement::of(f, w);
        QCOMPARE(j.check(ProcessFigure::Peak).mark, FigureMark::Pass);
        QCOMPARE(j.check(ProcessFigure::HeatingRate).mark, FigureMark::Missing);
        QCOMPARE(j.verdict, Verdict::None);
    }
    void reportVariablesNameEveryFigure()
    {
        Recording r;
        r.samples = build(201, 1.0f, trapezoid);
        const QMap<QString, QString> en =
            figureVariables(r, ProcessWindow(), Language::English, QStringLiteral("\u00B0C"));
        const QStringList stems = {"Peak",     "TimeToPeak",  "TimeAboveLiquidus", "TimeNearPeak", "RampUp",
                                   "RampDown", "HeatingRate", "CoolingRate",       "SoakTime"};
        QStringList names = {"figVerdict",
                             "figLiquidus",
                             "figLiquidusFrom",
                             "figSoakBand",
                             "figStale",
                             "figIndex",
                             "figRateWindow",
                             "figPeakTimeTc",
                             "figPeakTimeTb",
                             "figDifference",
                             "figDifferenceLimits",
                             "figDifferenceMark",
                             "figDifferenceMargin",
                             "figDifferenceIndex"};
        for (const QString& s : stems)
            names << "fig" + s + "Tc"
                  << "fig" + s + "Tb"
                  << "fig" + s + "Limits"
                  << "fig" + s + "Mark"
                  << "fig" + s + "Margin"
                  << "fig" + s + "Index";
        names.sort();
        QCOMPARE(en.keys(), names);
        QCOMPARE(en["figVerdict"], QStringLiteral("Fail"));
        QCOMPARE(en["figPeakTc"], QStringLiteral("225.0 \u00B0C"));
        QCOMPARE(en["figPeakTimeTc"], QStringLiteral("100.0 s"));
        QCOMPARE(en["figPeakLimits"], QStringLiteral("235.0 - 250.0 \u00B0C"));
        QCOMPARE(en["figPeakMark"], QStringLiteral("Fail"));
        QCOMPARE(en["figPeakMargin"], QStringLiteral("-10.0 \u00B0C"));
        QCOMPARE(en["figPeakIndex"], QStringLiteral("233.3 %")); // |225 - 242.5| / 7.5
        QCOMPARE(en["figIndex"], QStringLiteral("233.3 %"));
        QCOMPARE(en["figRateWindow"], QStringLiteral("10.0 s"));
        QCOMPARE(en["figHeatingRateTc"], QStringLiteral("2.00 \u00B0C/s"));
        QCOMPARE(en["figHeatingRateLimits"], QStringLiteral("<= 3.00 \u00B0C/s"));
        QCOMPARE(en["figHeatingRateMark"], QStringLiteral("Pass"));
        QCOMPARE(en["figTimeAboveLiquidusTb"], QStringLiteral("0.0 s"));
        QCOMPARE(en["figSoakBand"], QStringLiteral("150.0 - 200.0 \u00B0C"));
        QCOMPARE(en["figDifference"], QStringLiteral("150.0 \u00B0C"));
        QCOMPARE(en["figDifferenceLimits"], QString());
        QCOMPARE(en["figDifferenceMark"], QString());
        QCOMPARE(en["figLiquidusFrom"], QStringLiteral("window"));

        const QMap<QString, QString> cn =
            figureVariables(r, ProcessWindow(), Language::Chinese, QStringLiteral("\u2103"));
        QCOMPARE(cn["figVerdict"], QStringLiteral("不合格"));
        QCOMPARE(cn["figHeatingRateMark"], QStringLiteral("合格"));
        QCOMPARE(cn["figPeakTc"], QStringLiteral("225.0 \u2103"));

        // An empty record: empty figures, no verdict.
        const QMap<QString, QString> none =
            figureVariables(Recording(), ProcessWindow(), Language::English, QStringLiteral("\u00B0C"));
        QCOMPARE(none["figVerdict"], QStringLiteral("-"));
        QCOMPARE(none["figPeakTc"], QString());
        QCOMPARE(none["figPeakMark"], QStringLiteral("-"));
    }
};

QTEST_GUILESS_MAIN(TestProcessFigures)
#include "test_process_figures.moc"
