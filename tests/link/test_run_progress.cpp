// The progress of a process from the station's frames: stage, elapsed time and the time left
// by the profile in force.

#include <QtTest>

#include "link/run_progress.h"

namespace {

// A running frame in stage `code` with soak 50 s, ramp 45 s, hold 15 s.
StationStatus running(uint8_t code, bool run = true)
{
    StationStatus s;
    s.setCommandBits(false, run, false);
    s.setByte(StationStatus::StateFlagsOffset, code);
    s.setWord(StationStatus::Word::S1, 50);
    s.setWord(StationStatus::Word::S2, 45);
    s.setWord(StationStatus::Word::S3, 15);
    return s;
}

} // namespace

class TestRunProgress : public QObject
{
    Q_OBJECT

private slots:
    void timeLeftByStage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("inStageMs");
        QTest::addColumn<qint64>("leftMs");
        QTest::newRow("heating to T1: every timed stage") << 0x21 << qint64(30000) << qint64(110000);
        QTest::newRow("soak under way") << 0x2D << qint64(20000) << qint64(90000);
        QTest::newRow("soak overrun: not below the rest") << 0x2D << qint64(70000) << qint64(60000);
        QTest::newRow("ramp to T3") << 0x22 << qint64(5000) << qint64(55000);
        QTest::newRow("hold") << 0x23 << qint64(10000) << qint64(5000);
        QTest::newRow("cooling") << 0x24 << qint64(10000) << qint64(0);
        QTest::newRow("unknown stage") << 0x3F << qint64(0) << qint64(0);
    }
    void timeLeftByStage()
    {
        QFETCH(int, code);
        QFETCH(qint64, inStageMs);
        QFETCH(qint64, leftMs);
        QCOMPARE(RunProgress::leftMs(running(uint8_t(code)), uint8_t(code), inStageMs), leftMs);
    }

    // Elapsed from the first running frame; a new stage starts its own clock; the end
    // clears it and the next run starts from 0.
    void followsARun()
    {
        RunProgress p;
        QVERIFY(!p.update(running(0, false), 0).running);
        QVERIFY(RunProgress::text(p.update(running(0, false), 0)).isEmpty());
        auto s = p.update(running(0x21), 1000);
        QVERIFY(s.running);
        QCOMPARE(s.elapsedMs, 0);
        s = p.update(running(0x2D), 61000);
        QCOMPARE(s.elapsedMs, 60000);
        QCOMPARE(*s.leftMs, 110000);
        s = p.update(running(0x2D), 81000);
        QCOMPARE(*s.leftMs, 90000);
        QCOMPARE(RunProgress::text(s), QStringLiteral("Soak\n01:20 elapsed, 01:30 left"));
        QVERIFY(!p.update(running(0x24, false), 90000).running);
        QCOMPARE(p.update(running(0x21), 95000).elapsedMs, 0);
        p.reset();
        QCOMPARE(p.update(running(0x22), 99000).elapsedMs, 0);
    }

    void unknownStagesAreShownByNumber()
    {
        QCOMPARE(RunProgress::stageName(0x3F), QStringLiteral("Stage 0x3f"));
        QCOMPARE(RunProgress::stageName(0x24), QStringLiteral("Cooling"));
    }
};

QTEST_GUILESS_MAIN(TestRunProgress)
#include "test_run_progress.moc"
