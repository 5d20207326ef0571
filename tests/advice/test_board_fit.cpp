/*
 * Checks the station-and-board fit and the advice built on it with synthetic runs. knownModel sets
 * a BoardModel, run turns it and a profile into a header and seeded samples through AdviceRuns,
 * and BoardFit::fit must either recover the parameters within tolerances or refuse with a code and
 * a text in each language. ProfileAdvice::search then works on the fitted model and the fit's
 * first start under different AdviceLimits, text puts advice into English and Chinese, and
 * Prediction::of is checked against its own curve. Each test builds its data afresh.
 */
#include <QtTest>

#include "advice/profile_advice.h"
#include "advice_runs.h"

// Fitting the model of station and board, its refusals, and the advice drawn from it.
class TestBoardFit : public QObject
{
    Q_OBJECT

private:
    // Only the four station values vary; the board values are fixed here, so
    // fitRecoversTheParameters can check the fitted boardLag, boardShare and bottomRate against
    // these constants.
    static BoardModel knownModel(double deadTime, double lag, double maxRate, double coolingLag)
    {
        BoardModel m;
        m.deadTime = deadTime;
        m.lag = lag;
        m.maxRate = maxRate;
        m.coolingLag = coolingLag;
        m.boardLag = 20;
        m.boardShare = 0.75;
        m.boardOffset = 3;
        m.bottomRate = 0.3;
        return m;
    }

    // Header and samples come from the same profile and interval; the seed fixes the noise, so a
    // failing row repeats exactly.
    static FitRun run(const BoardModel& m, const AdviceProfile& p, unsigned seed, double interval = 0.5)
    {
        return {AdviceRuns::header(p, interval), AdviceRuns::samples(m, p, interval, seed)};
    }

    // A profile that peaks too low for a lead-free window.
    static AdviceProfile coolProfile() { return AdviceRuns::profile(150, 60, 180, 40, 225, 20, 150); }

private slots:
    // Readings of whole degrees with ±0.6 °C noise: the numbers come back within a tenth
    // or so, and the dead time within a second.
    void fitRecoversTheParameters_data()
    {
        QTest::addColumn<double>("deadTime");
        QTest::addColumn<double>("lag");
        QTest::addColumn<double>("maxRate");
        QTest::addColumn<double>("coolingLag");
        QTest::addColumn<int>("runs");
        QTest::newRow("quick part, rate limit binding") << 2.0 << 4.0 << 1.2 << 60.0 << 1;
        QTest::newRow("slow part, long dead time") << 6.0 << 12.0 << 1.0 << 120.0 << 1;
        // Both runs share one board but follow different profiles, so the fit must reconcile two
        // heating shapes.
        QTest::newRow("two runs of one board") << 3.0 << 8.0 << 1.1 << 90.0 << 2;
    }
    void fitRecoversTheParameters()
    {
        QFETCH(double, deadTime);
        QFETCH(double, lag);
        QFETCH(double, maxRate);
        QFETCH(double, coolingLag);
        QFETCH(int, runs);
        const BoardModel known = knownModel(deadTime, lag, maxRate, coolingLag);
        QList<FitRun> input{run(known, coolProfile(), 1)};
        // The second run gets seed 2, so its noise differs from the first run's seed 1.
        if (runs > 1)
            input.append(run(known, AdviceRuns::profile(130, 40, 170, 60, 240, 30, 120), 2));
        const BoardFit fit = BoardFit::fit(input);
        // On failure the message is the refusal text, which names why the fit gave up.
        QVERIFY2(fit.ok(), qPrintable(fit.refusalText(Language::English)));
        const BoardModel& m = fit.model;
        QVERIFY2(std::abs(m.deadTime - deadTime) <= 1.0, qPrintable(QString::number(m.deadTime)));
        // Lag may miss by 15 % plus half a second: a lag of 4 allows 1.1, a lag of 12 allows 2.3.
        QVERIFY2(std::abs(m.lag - lag) <= 0.15 * lag + 0.5, qPrintable(QString::number(m.lag)));
        // Rate and cooling lag get 10 %: a maxRate of 1.2 allows 0.12, a coolingLag of 120 allows
        // 12.
        QVERIFY2(std::abs(m.maxRate - maxRate) <= 0.1 * maxRate, qPrintable(QString::number(m.maxRate)));
        QVERIFY2(std::abs(m.coolingLag - coolingLag) <= 0.1 * coolingLag, qPrintable(QString::number(m.coolingLag)));
        QVERIFY2(std::abs(m.boardLag - 20) <= 4, qPrintable(QString::number(m.boardLag)));
        QVERIFY2(std::abs(m.boardShare - 0.75) <= 0.08, qPrintable(QString::number(m.boardShare)));
        QVERIFY2(std::abs(m.bottomRate - 0.3) <= 0.1, qPrintable(QString::number(m.bottomRate)));
        // Whole-degree readings with that noise leave about half a degree.
        QVERIFY2(fit.residual < 0.8, qPrintable(QString::number(fit.residual)));
        // The board side of the fit is held to its own, looser residual bound.
        QVERIFY(fit.boardResidual < 1.0);
    }

    void fitRefusesRunsThatCannotSupportIt_data()
    {
        QTest::addColumn<QString>("damage");
        // Refusal codes travel as int because the data column needs a plain type; each damage
        // string below selects one way of spoiling the single good run.
        QTest::addColumn<int>("refusal");
        QTest::newRow("cut before the hold") << "cut" << int(FitRefusal::TooShort);
        QTest::newRow("stopped early") << "stopped" << int(FitRefusal::Aborted);
        QTest::newRow("link lost") << "stale" << int(FitRefusal::Stale);
        QTest::newRow("never heated") << "flat" << int(FitRefusal::NoHeating);
        QTest::newRow("no sampling interval") << "interval" << int(FitRefusal::NoProfile);
        QTest::newRow("Celsius and Fahrenheit") << "units" << int(FitRefusal::MixedUnits);
    }
    void fitRefusesRunsThatCannotSupportIt()
    {
        QFETCH(QString, damage);
        QFETCH(int, refusal);
        const BoardModel known = knownModel(2, 5, 1.5, 60);
        QList<FitRun> runs{run(known, coolProfile(), 3)};
        FitRun& r = runs.first();
        if (damage == QLatin1String("cut")) {
            // 200 samples at 0.5 s is the first 100 s of the run.
            r.samples = r.samples.mid(0, 200);
        } else if (damage == QLatin1String("stopped")) {
            // The heaters go off after 40 s and the part cools while the recording goes on.
            BoardModel m = known;
            AdviceProfile stopped = coolProfile();
            stopped[ProfileValue::S1] = 0;
            stopped[ProfileValue::S2] = 0;
            stopped[ProfileValue::S3] = 0;
            stopped[ProfileValue::T1] = 94;
            // The samples are rebuilt from the stopped profile with the same interval and seed as
            // the good run.
            r.samples = AdviceRuns::samples(m, stopped, 0.5, 3);
            // Padding repeats the last sample with its time advanced 0.5 s each step, up to 1000
            // samples (500 s), so the recording goes on flat after the heat ends.
            while (r.samples.size() < 1000) {
                RecordSample s = r.samples.last();
                s.time += 0.5f;
                r.samples.append(s);
            }
        } else if (damage == QLatin1String("stale")) {
            // Thirty consecutive samples, 15 s at 0.5 s, are marked stale.
            for (int i = 100; i < 130; ++i)
                r.samples[i].stale = true;
        } else if (damage == QLatin1String("flat")) {
            for (RecordSample& s : r.samples) {
                s.tc = 25;
                s.tb = 25;
                s.topHeater = s.bottomHeater = 0;
            }
        } else if (damage == QLatin1String("interval")) {
            r.header.sampleInterval = 0;
        } else if (damage == QLatin1String("units")) {
            // The run is duplicated and only the copy loses its Celsius flag, so the two runs
            // disagree on units.
            runs.append(runs.first());
            runs.last().header.celsius = 0;
        }
        const BoardFit fit = BoardFit::fit(runs);
        QCOMPARE(int(fit.refusal), refusal);
        QVERIFY(!fit.refusalText(Language::English).isEmpty());
        QVERIFY(!fit.refusalText(Language::Chinese).isEmpty());
        // Identical texts for both languages would fail here.
        QVERIFY(fit.refusalText(Language::English) != fit.refusalText(Language::Chinese));
    }

    // The advice moves only what it may, as far as it may, and lands nearer the centre.
    void adviceKeepsWhatItIsTold()
    {
        const BoardModel known = knownModel(3, 6, 1.3, 80);
        const FitRun r = run(known, coolProfile(), 4);
        const BoardFit fit = BoardFit::fit({r});
        QVERIFY(fit.ok());
        // Default-constructed, which the test treats as the lead-free window.
        const ProcessWindow window; // the program's lead-free window

        AdviceLimits free;
        // Default AdviceLimits; the search starts from the fit's first start state.
        const ProfileAdvice open = ProfileAdvice::search(fit.model, r.header, fit.starts.first(), window, free);
        QVERIFY(open.changed);
        QVERIFY(open.current.index() && *open.current.index() > 100);
        // The search must bring the index from above 100 to below 70; the message shows the advice
        // text.
        QVERIFY2(open.suggested.index() && *open.suggested.index() < 70, qPrintable(open.text(Language::English)));

        AdviceLimits limits;
        // T3 and S1 are kept, so they must stay at coolProfile's 225 and 60; S3 may move at most 5
        // from 20.
        limits.kept[size_t(ProfileValue::T3)] = true;
        limits.kept[size_t(ProfileValue::S1)] = true;
        limits.maxChange[size_t(ProfileValue::S3)] = 5;
        const ProfileAdvice kept = ProfileAdvice::search(fit.model, r.header, fit.starts.first(), window, limits);
        QCOMPARE(kept.suggested.profile[ProfileValue::T3], 225.0);
        QCOMPARE(kept.suggested.profile[ProfileValue::S1], 60.0);
        QVERIFY(std::abs(kept.suggested.profile[ProfileValue::S3] - 20) <= 5);
        // Scored against the current profile, the limited suggestion must be no worse than keeping
        // the current one.
        QVERIFY(ProfileAdvice::score(kept.suggested, kept.current.profile)
                <= ProfileAdvice::score(kept.current, kept.current.profile));
    }

    void adviceIsSaidInWords()
    {
        // Only the fields the text reads are set; everything else keeps its default.
        ProfileAdvice a;
        a.current.header = AdviceRuns::header(coolProfile());
        a.current.profile = coolProfile();
        a.suggested.profile = coolProfile();
        // T3 up 8 gives "Raise T3 by 8", S2 down 10 gives "shorten S2 by 10 s"; peak 243.2, 74.6 s
        // and index 35.4 print rounded as 243, 75 and 35.
        a.suggested.profile[ProfileValue::T3] += 8;
        a.suggested.profile[ProfileValue::S2] -= 10;
        CurveFigures tc;
        tc.peak = 243.2;
        tc.timeAboveLiquidus = 74.6;
        a.suggested.figures.tc = tc;
        a.suggested.judgement.index = 35.4;
        QCOMPARE(a.text(Language::English), QStringLiteral("Raise T3 by 8 \u00B0C and shorten S2 by 10 s: predicted "
                                                           "peak 243 \u00B0C, time above liquidus 75 s, index 35 %."));
        QCOMPARE(a.text(Language::Chinese),
                 QStringLiteral("将T3提高8 \u2103，将S2缩短10 s：预计峰值243\u2103，液相线以上时间75 s，指数35 %。"));
        // With no change the text opens with "Keep the profile as it is".
        a.suggested.profile = a.current.profile;
        QVERIFY(a.text(Language::English).startsWith(QStringLiteral("Keep the profile as it is: predicted peak")));
    }

    // The figures of a prediction are those of its curve, against the run's own liquidus.
    void predictionJudgesItsCurve()
    {
        const BoardModel m = knownModel(2, 4, 2, 60);
        RecordHeader h = AdviceRuns::header(coolProfile());
        // Setting TL in the header is what makes the liquidus source Record.
        h.TL = 217;
        // The profile's T3 of 250 bounds the predicted peak from above; {25, 25} sits where
        // adviceKeepsWhatItIsTold passes the fit's first start.
        const Prediction p = Prediction::of(m, h, {25, 25}, AdviceRuns::profile(150, 60, 180, 40, 250, 30), {});
        QVERIFY(p.figures.tc);
        QVERIFY(p.figures.tc->peak > 240 && p.figures.tc->peak <= 250);
        QCOMPARE(p.figures.liquidusSource, ProcessFigures::LiquidusSource::Record);
        // The predicted curve must end cooled below about 100.
        QVERIFY(p.samples.last().tc < 100.5);
        QCOMPARE(p.header.T3, 250.0f);
    }
};

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestBoardFit)
#include "test_board_fit.moc"
