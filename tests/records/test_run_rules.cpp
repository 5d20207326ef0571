/*
 * Tests the run rules that sit between the station's status frames and the saved records.
 * ProcessWatch takes one status frame at a time and reports when a process starts or ends.
 * autoRecordName and freeRecordPath turn a time, board and component into a file name that is not
 * yet taken. gapSamples and fillGap size and fill the hole that a lost link leaves in a Recording.
 */
#include <QtTest>

#include "records/recording.h"
#include "records/run_rules.h"

namespace {

// A status frame with the run pair and the cooling fan as given.
StationStatus status(bool run1, bool run0, bool fan)
{
    // Byte 0 gets the lead byte. The run pair goes through setCommandBits, whose first argument is
    // always false here, and the fan is bit 7 of the state flags byte.
    StationStatus s;
    s.setByte(0, StationStatus::LeadByte);
    s.setCommandBits(false, run1, run0);
    s.setBit(StationStatus::StateFlagsOffset, 7, fan);
    return s;
}

} // namespace

class TestRunRules : public QObject
{
    Q_OBJECT
private slots:
    void processWatch_data();
    void processWatch();
    void forgottenProcessStartsAgain();
    void autoRecordName_data();
    void autoRecordName();
    void takenNamesGetASuffix();
    void gapSamples_data();
    void gapSamples();
    void gapRepeatsTheLastSampleAsStale();
};

void TestRunRules::processWatch_data()
{
    // Each frame: 'I' idle, 'R' running, 'C' cooling after the run bits went, 'S' stop pair
    // (0, 1), 'X' run pair 1, 1 (means nothing). Expected: '.' none, 's' started, 'e' ended.
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("changes");
    QTest::newRow("idle only") << "III"
                               << "...";
    QTest::newRow("a whole process") << "IRRRI"
                                     << ".s..e";
    // The run bits are gone from the first 'C', yet the run still counts while the fan is on, so
    // the end comes at the idle frame.
    QTest::newRow("cooling after the run bits go") << "IRRCCCI"
                                                   << ".s....e";
    QTest::newRow("cooling inside the run state") << "RC"
                                                  << "s."; // fan on, bits still 1,0 below
    QTest::newRow("two processes") << "RIRI"
                                   << "sese";
    // 'S' and 'X' leave the watch idle, so only the 'R' starts a run, and the 'S' after it ends
    // that run.
    QTest::newRow("stop and odd pairs are not running") << "SXRS"
                                                        << "..se";
    // The fan can hold a run open but never opens one: three frames without an 'R' give no change.
    QTest::newRow("a fan alone starts nothing") << "CCI"
                                                << "...";
}

void TestRunRules::processWatch()
{
    QFETCH(QString, frames);
    QFETCH(QString, changes);
    ProcessWatch watch;
    QString got;
    // Each frame's change is added as one letter, so the result compares position by position with
    // the expected row. Any letter not listed gives the idle frame.
    for (const QChar f : frames) {
        StationStatus s;
        switch (f.toLatin1()) {
        case 'R':
            s = status(true, false, false);
            break;
        case 'C':
            s = status(false, false, true);
            break;
        case 'S':
            s = status(false, true, false);
            break;
        case 'X':
            s = status(true, true, false);
            break;
        default:
            s = status(false, false, false);
        }
        const ProcessWatch::Change c = watch.update(s);
        got += c == ProcessWatch::Change::Started ? 's' : c == ProcessWatch::Change::Ended ? 'e' : '.';
    }
    QCOMPARE(got, changes);
}

void TestRunRules::forgottenProcessStartsAgain()
{
    // The link was lost during a run: the first frame after it says again that one runs.
    ProcessWatch watch;
    QCOMPARE(watch.update(status(true, false, false)), ProcessWatch::Change::Started);
    // After forget the watch no longer counts a run. The idle frame then reports no end, and the
    // next run frame reports a fresh start.
    watch.forget();
    QVERIFY(!watch.inProcess());
    QCOMPARE(watch.update(status(false, false, false)), ProcessWatch::Change::None);
    QCOMPARE(watch.update(status(true, false, false)), ProcessWatch::Change::Started);
    QVERIFY(watch.inProcess());
}

void TestRunRules::autoRecordName_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("name");
    QTest::newRow("board and component") << "MB-2000"
                                         << "U7"
                                         << "2026-12-13 07-12-05 MB-2000 U7.sld";
    QTest::newRow("none given") << ""
                                << ""
                                << "2026-12-13 07-12-05.sld";
    // A board of blanks only is left out together with its separator, just as an empty one is.
    QTest::newRow("component only") << "  "
                                    << "U7"
                                    << "2026-12-13 07-12-05 U7.sld";
    // Each separator, colon and reserved character becomes its own underscore, so six reserved
    // characters give six underscores.
    QTest::newRow("separators and reserved characters") << "A/B\\C:D"
                                                        << "*?\"<>|"
                                                        << "2026-12-13 07-12-05 A_B_C_D ______.sld";
    QTest::newRow("control characters") << QString("X\tY\nZ") << ""
                                        << "2026-12-13 07-12-05 X_Y_Z.sld";
    // Trailing dots and blanks are trimmed, and a component made only of dots vanishes together
    // with its separator.
    QTest::newRow("dots and blanks at the end") << "board. . "
                                                << ".."
                                                << "2026-12-13 07-12-05 board.sld";
    QTest::newRow("Chinese kept") << "主板"
                                  << "芯片"
                                  << "2026-12-13 07-12-05 主板 芯片.sld";
}

void TestRunRules::autoRecordName()
{
    QFETCH(QString, board);
    QFETCH(QString, component);
    QFETCH(QString, name);
    const QDateTime when(QDate(2026, 12, 13), QTime(7, 12, 5));
    QCOMPARE(RunRules::autoRecordName(when, board, component), name);
}

void TestRunRules::takenNamesGetASuffix()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("2026-12-13 07-12-05 MB U7.sld");
    QCOMPARE(RunRules::freeRecordPath(dir.path(), name), dir.filePath(name));
    // The temporary QFile creates an empty file, and that alone takes the name.
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    // A taken name gets " (2)" before the extension. The count goes on past every candidate that
    // is already taken.
    QCOMPARE(RunRules::freeRecordPath(dir.path(), name), dir.filePath("2026-12-13 07-12-05 MB U7 (2).sld"));
    // A dangling link counts as taken: a save there would write wherever it points.
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("2026-12-13 07-12-05 MB U7 (2).sld")));
    QCOMPARE(RunRules::freeRecordPath(dir.path(), name), dir.filePath("2026-12-13 07-12-05 MB U7 (3).sld"));
}

void TestRunRules::gapSamples_data()
{
    QTest::addColumn<qint64>("gapMs");
    QTest::addColumn<float>("interval");
    QTest::addColumn<int>("samples");
    QTest::newRow("no gap") << qint64(0) << 1.0f << 0;
    QTest::newRow("under half an interval") << qint64(400) << 1.0f << 0;
    QTest::newRow("ten seconds at 1 s") << qint64(10000) << 1.0f << 10;
    // 10.2 s at 0.5 s is 20.4 intervals, which gives 20 samples. A zero interval gives none.
    QTest::newRow("ten seconds at 0.5 s") << qint64(10200) << 0.5f << 20;
    QTest::newRow("no interval") << qint64(10000) << 0.0f << 0;
    // 86 400 000 ms at 0.5 s would be 172 800 samples, so the count is held at
    // Recording::MaxSamples.
    QTest::newRow("a day is held to a full record") << qint64(86400000) << 0.5f << Recording::MaxSamples;
}

void TestRunRules::gapSamples()
{
    QFETCH(qint64, gapMs);
    QFETCH(float, interval);
    QFETCH(int, samples);
    QCOMPARE(RunRules::gapSamples(gapMs, interval), samples);
}

void TestRunRules::gapRepeatsTheLastSampleAsStale()
{
    Recording r;
    // An empty recording has no last sample to repeat.
    QCOMPARE(RunRules::fillGap(r, 3, 0.5f), 0); // nothing to repeat
    RecordSample s;
    s.tc = 180;
    s.tb = 150;
    s.dT = 2;
    s.fan = 1;
    r.samples = {s, s};
    // The two samples sit at 0 and 0.5 s, so the three added ones continue the grid at 1.0, 1.5
    // and 2.0 s (0.5 × index).
    r.samples[1].time = 0.5f;
    QCOMPARE(RunRules::fillGap(r, 3, 0.5f), 3);
    QCOMPARE(r.samples.size(), 5);
    // Each added sample copies tc and fan from the last real one, has dT zeroed and is marked
    // stale. The real sample itself stays fresh.
    for (int i = 2; i < 5; ++i) {
        QCOMPARE(r.samples[i].time, 0.5f * i);
        QCOMPARE(r.samples[i].tc, 180.0f);
        QCOMPARE(r.samples[i].dT, 0.0f);
        QCOMPARE(r.samples[i].fan, uint8_t(1));
        QVERIFY(r.samples[i].stale);
    }
    QVERIFY(!r.samples[1].stale);
    // Never beyond a full record.
    r.samples.resize(Recording::MaxSamples - 1);
    // With one slot left, a request for 10 adds only 1 and returns that count.
    QCOMPARE(RunRules::fillGap(r, 10, 0.5f), 1);
    QVERIFY(r.isFull());
}

QTEST_GUILESS_MAIN(TestRunRules)
#include "test_run_rules.moc"
