// tamsel-station driven as Tamsel drives it: through a real pseudo-terminal, reading its
// answers with the program's own frame code and its log from standard output.

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "flow_profile.h"
#include "station_model.h"
#include "station_state_file.h"
#include "station_under_test.h"

namespace {

// Every QTRY wait below uses this as its ceiling only; a passing check returns as soon as its
// condition holds, so the size costs time only when something fails.
constexpr int Patience = 15000; // ms; generous, the machine is shared

// What Tamsel sends for a profile upload: the last status with the profile written in and
// ControlFlags bits 2, 1, 0 = 1, 0, 0.
StationStatus parameterWrite(StationStatus image, const FlowProfile& p)
{
    // The image is a copy of the station's last answer, so fields the profile does not write go
    // back exactly as the station reported them.
    p.writeTo(image);
    image.setCommandBits(true, false, false);
    return image;
}

StationStatus runCommand(StationStatus image, bool run1, bool run0)
{
    // The first command bit is set as for every command; the run pair picks the action, and the
    // tests use 1, 0 to start a process and 0, 1 to stop it.
    image.setCommandBits(true, run1, run0);
    return image;
}

// Consecutive repeats folded into one.
QList<int> distinctRuns(const QList<int>& values)
{
    // Only neighbours are folded: {3, 3, 5, 5, 3} becomes {3, 5, 3}, so a value that comes back
    // later stays visible, which is what lets a phase order be compared.
    QList<int> out;
    for (int v : values)
        if (out.isEmpty() || out.last() != v)
            out.append(v);
    return out;
}

} // namespace

// Each slot makes its own StationUnderTest, so every test gets a fresh station process and nothing
// carries over from one test to the next; most of them fix --seed.
class TestStationProcess : public QObject
{
    Q_OBJECT

private slots:
    void helloIsAnsweredOutsideFramesOnly()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        QVERIFY(st.path.startsWith(QLatin1String("/dev/")));
        st.sendHello();
        // The hello answer is the single byte 0x55 ('U') with no frame around it, so raw must hold
        // exactly that byte.
        QTRY_COMPARE_WITH_TIMEOUT(st.raw, QByteArray("U"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("hello"), Patience);

        // Inside a frame 0x55 is payload: one status frame comes back, no hello.
        StationStatus s;
        // Puts a 0x55 byte into the frame body, where the station must treat it as data and not as
        // a hello.
        s.setK(1, 0x55);
        s.setFlow(0x55 - 0x55);
        st.sendFrame(s);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        // The earlier 'U' plus one 50-byte status frame: a second 'U' would make this 52.
        QCOMPARE(st.raw.size(), 1 + 50);
        // The log still shows only the first hello, so the byte inside the frame was not counted
        // as one.
        QCOMPARE(st.countLines("hello"), 1);
    }

    void pollIsAnsweredWithAValidStatusFrame()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        // A status frame naming flow 0 is a poll; the station answers it with its own status.
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        QCOMPARE(st.raw.size(), 50);
        // No CRC errors means the test's own frame assembler accepted the station's frame as sent.
        QCOMPARE(st.assembler.crcErrorCount(), 0);
        const StationStatus a = st.answers.first();
        QCOMPARE(a.flow(), 0);
        // A fresh station holds the default profile in flow 0.
        QCOMPARE(FlowProfile::fromFrame(a), FlowProfile());
        QVERIFY(!a.isRunning() && !a.writeRequest());
        // Celsius by default, so room temperature reads 24 to 26; parameterWriteIsReadBack sees
        // about 77 once Celsius is switched off.
        QVERIFY(a.tc() >= 24 && a.tc() <= 26);
        QVERIFY(a.tb() <= a.tc());
        QCOMPARE(a.baudRate(), 19200);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("poll flow=0 run=00"), Patience);
    }

    void parameterWriteIsReadBack()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);

        FlowProfile p;
        p.desoldering = false;
        p.irSensor = false;
        p.celsius = false;
        p.T0 = 212;
        p.TB = 300;
        p.T1 = 250;
        p.S1 = 60;
        p.T2 = 290;
        p.TL = 361;
        p.S2 = 40;
        p.T3 = 400;
        p.S3 = 20;
        p.K = {1, 2, 3, 4};
        // The upload is built on the answer just received, so it goes to the flow that answer
        // named, here flow 0.
        st.sendFrame(parameterWrite(st.lastAnswer(), p));
        // The write itself is answered, which makes answer 1; the following poll gives answer 2.
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 3, Patience);
        // Both the write's answer and the later poll carry the profile, so it was stored and not
        // only echoed back.
        for (int i : {1, 2}) {
            QCOMPARE(FlowProfile::fromFrame(st.answers[i]), p);
            // Fahrenheit now: room temperature reads about 77.
            QVERIFY(st.answers[i].tc() >= 75 && st.answers[i].tc() <= 79);
        }
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("stored flow=0"), Patience);
        // The write log line lists the run bits, the flow, every profile field and the baud rate
        // in this fixed order.
        QVERIFY(st.hasLine("write run=00 flow=0 desoldering=0 ir=0 celsius=0 T0=212 TB=300 T1=250 S1=60 T2=290 "
                           "TL=361 S2=40 T3=400 S3=20 K1=1 K2=2 K3=3 K4=4 baud=19200"));
    }

    void pollSelectsTheFlowItNames()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        // Polling a different flow switches the station to it, which the "flow 4" log line
        // records.
        st.poll(4);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        QCOMPARE(st.lastAnswer().flow(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("flow 4"), Patience);

        FlowProfile p;
        p.T3 = 222;
        // Built on the answer that named flow 4, so the upload lands in flow 4, as the "stored
        // flow=4" line below confirms.
        st.sendFrame(parameterWrite(st.lastAnswer(), p));
        // Sent without waiting for the write's answer; both come back in order, as answers 1 and
        // 2.
        st.poll(2);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 3, Patience);
        QCOMPARE(st.answers[1].word(StationStatus::Word::T3), 222);
        QCOMPARE(st.answers[2].flow(), 2);
        // Flow 2 keeps its own T3, not the 222 just written, so the upload touched flow 4 only.
        QCOMPARE(st.answers[2].word(StationStatus::Word::T3), 195);
        st.poll(4);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 4, Patience);
        QCOMPARE(st.answers[3].flow(), 4);
        // Switching back shows that flow 4 kept 222 while flow 2 was selected.
        QCOMPARE(st.answers[3].word(StationStatus::Word::T3), 222);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("stored flow=4"), Patience);
    }

    void startRunsThePhasesInOrder()
    {
        StationUnderTest st;
        // At --speed 40 the 20 simulated seconds of a phase pass in 20 / 40 = 0.5 s of real time.
        QVERIFY(st.start({"--speed", "40", "--seed", "1"}));
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        // A short profile: about 20 s of simulated time per phase, half a second here.
        FlowProfile p;
        p.T0 = 70;
        p.T1 = 60;
        p.S1 = 20;
        p.T2 = 80;
        p.S2 = 20;
        p.T3 = 100;
        p.S3 = 20;
        st.sendFrame(parameterWrite(st.lastAnswer(), p));
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
        // Run bits 1, 0 start the process on the flow just written.
        st.sendFrame(runCommand(st.lastAnswer(), true, false));
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 3, Patience);
        QVERIFY(st.lastAnswer().isRunning());

        QTimer poller;
        // A poll every 20 ms gives about 25 answers in a half-second phase, enough for every phase
        // to show up in the process codes below.
        QObject::connect(&poller, &QTimer::timeout, [&] { st.poll(0); });
        poller.start(20);
        // Wider than Patience, because it covers the whole run from the first ramp through
        // cooling.
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("idle"), 60000);
        // A few answers after the end, to see it idle.
        const int seen = st.answers.size();
        QTRY_VERIFY_WITH_TIMEOUT(st.answers.size() > seen + 3, Patience);
        poller.stop();

        QStringList phases;
        // Only start, phase and idle lines are kept, so other log lines cannot disturb the order
        // compared below.
        for (const QString& l : st.lines)
            if (l.startsWith(QLatin1String("phase ")) || l == QLatin1String("idle")
                || l.startsWith(QLatin1String("start")))
                phases << l;
        QCOMPARE(phases, QStringList({"start flow=0", "phase ramp-t1", "phase soak", "phase ramp-t3", "phase hold",
                                      "phase cooling", "idle"}));

        QList<int> codes;
        // Starts at 2 because answers 0 and 1 are the first poll and the upload, sent before the
        // start.
        for (int i = 2; i < st.answers.size(); ++i) {
            const StationStatus& a = st.answers[i];
            codes << a.processCode();
            if (a.processCode() == StationStatus::SoakProcessCode) {
                // Only between T1 and T2, with the part held under the lowered heater.
                QVERIFY2(a.tc() >= 50 && a.tc() <= 85, qPrintable(QString::number(a.tc())));
                QVERIFY(a.isRunning() && a.topHeaterDown() && a.vacuumPumpOn());
            }
            if (a.processCode() == StationModel::CoolingCode)
                QVERIFY(a.isRunning() && a.fanOn() && a.fanOutside() && a.topHeaterUp());
        }
        // Folding repeats leaves one entry per phase, so this checks that each phase came once and
        // in this order, ending idle.
        QCOMPARE(distinctRuns(codes),
                 QList<int>({StationModel::RampT1Code, StationModel::SoakCode, StationModel::RampT3Code,
                             StationModel::HoldCode, StationModel::CoolingCode, StationModel::IdleCode}));
        const StationStatus last = st.lastAnswer();
        // Both run bits are clear once the run has ended.
        QVERIFY(!last.runBit1() && !last.runBit0());
        QVERIFY(last.topHeaterUp() && last.fanInside() && !last.fanOn() && !last.topHeaterOn());
        // No frame was damaged across the whole run, at many answers per second.
        QCOMPARE(st.assembler.crcErrorCount(), 0);
    }

    void stopCommandEndsTheProcess()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        st.sendFrame(runCommand(st.lastAnswer(), true, false));
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
        QVERIFY(st.lastAnswer().isRunning());
        // Run bits 0, 1 stop the process started just before.
        st.sendFrame(runCommand(st.lastAnswer(), false, true));
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 3, Patience);
        QVERIFY(!st.lastAnswer().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("idle"), Patience);
        // indexOf gives -1 when a line is missing, so a missing "stop" fails this comparison.
        QVERIFY(st.lines.indexOf("stop") > st.lines.indexOf("phase ramp-t1"));
    }

    void badChecksumIsCountedAndNotAnswered()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        // wireFrame gives the full bytes as sent on the line, checksum included.
        QByteArray bad = wireFrame(StationStatus());
        std::swap(bad[48], bad[49]); // big-endian checksum
        // Two bad frames in a row, so the log must count up to 2 and the line must not be left out
        // of step by the first.
        st.send(bad);
        st.send(bad);
        st.sendHello(); // answered in order, so its answer shows the frames got none
        QTRY_COMPARE_WITH_TIMEOUT(st.raw, QByteArray("U"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("hello"), Patience);
        // The first three log lines must come in exactly this order: both errors, then the hello.
        QCOMPARE(st.lines.mid(0, 3), QStringList({"crc-error count=1", "crc-error count=2", "hello"}));
        // The line is back in step for the next good frame.
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
    }

    void faultSwitchesWorkAtRunTime_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::addColumn<bool>("hello");    // probe with a hello, else with a poll
        QTest::addColumn<int>("bytesBack"); // while the fault is on
        QTest::addColumn<int>("crcErrors");
        QTest::addColumn<QString>("logged");

        // Columns in order: command that switches the fault on, command that switches it off,
        // probe is a hello, bytes back, CRC errors, log line expected.
        QTest::newRow("silent") << "silent on"
                                << "silent off" << false << 0 << 0 << "unanswered";
        QTest::newRow("silent hello") << "silent on"
                                      << "silent off" << true << 0 << 0 << "hello-unanswered";
        QTest::newRow("mute hello") << "mute-hello on"
                                    << "mute-hello off" << true << 0 << 0 << "hello-unanswered";
        // With every byte dropped the station logs the 50 bytes of its answer as lost.
        QTest::newRow("drop all") << "drop 1"
                                  << "drop 0" << false << 0 << 0 << "fault lost=50";
        // All 50 bytes arrive but fail the check: one CRC error and no answer.
        QTest::newRow("corrupt all") << "corrupt 1"
                                     << "corrupt 0" << false << 50 << 1 << "fault corrupt";
        // One byte more than a frame comes back, and the frame in it still passes the check, so
        // one answer is taken.
        QTest::newRow("noise always") << "noise 1"
                                      << "noise 0" << false << 51 << 0 << "fault noise";
    }

    void faultSwitchesWorkAtRunTime()
    {
        QFETCH(QString, on);
        QFETCH(QString, off);
        QFETCH(bool, hello);
        QFETCH(int, bytesBack);
        QFETCH(int, crcErrors);
        QFETCH(QString, logged);
        // "drop 1" is echoed as "set drop=1".
        const auto echo = [](const QString& cmd) {
            // section(' ', 1) keeps everything after the first space: "silent on" gives "set
            // silent=on".
            return "set " + cmd.section(' ', 0, 0) + "=" + cmd.section(' ', 1);
        };

        StationUnderTest st;
        QVERIFY(st.start({"--seed", "5"}));
        st.command(on);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine(echo(on)), Patience);
        hello ? st.sendHello() : st.poll(0);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine(logged), Patience);
        // Rows with nothing coming back have no counts to check here.
        if (bytesBack > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(st.raw.size(), bytesBack, Patience);
            QCOMPARE(st.assembler.crcErrorCount(), crcErrors);
            // The corrupt row gives 1 - 1 = 0 answers, the noise row 1 - 0 = 1.
            QCOMPARE(st.answers.size(), 1 - crcErrors);
        }

        st.command(off);
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine(echo(off)), Patience);
        // Answered in order: once the marker hello is back, nothing else is on its way.
        st.raw.clear();
        st.sendHello();
        QTRY_COMPARE_WITH_TIMEOUT(st.raw, QByteArray("U"), Patience);
        // Cleared again so the probe poll is measured alone: exactly one clean 50-byte frame.
        st.raw.clear();
        st.answers.clear();
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        QCOMPARE(st.raw.size(), 50);
        // The assembler is never cleared, so its count still equals the row's count: switching the
        // fault off added no new errors.
        QCOMPARE(st.assembler.crcErrorCount(), crcErrors);
    }

    void faultOptionsAtStart()
    {
        {
            StationUnderTest st;
            QVERIFY(st.start({"--mute-hello"}));
            st.sendHello();
            // The hello gets nothing back, so raw holds only the poll's 50 bytes.
            st.poll(0); // frames still answered
            QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
            QCOMPARE(st.raw.size(), 50);
            QVERIFY(st.hasLine("hello-unanswered"));
        }
        {
            StationUnderTest st;
            // The station switches silence on by itself after this delay and logs it like the
            // runtime command.
            QVERIFY(st.start({"--silent-after", "0.2"}));
            st.poll(0);
            QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
            QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("set silent=on"), Patience);
            st.poll(0);
            // The second poll comes after silence is on, so it is logged as unanswered.
            QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("unanswered"), Patience);
            st.command(QStringLiteral("silent off"));
            QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("set silent=off"), Patience);
            st.poll(0);
            // After "silent off" the station answers again, which makes the second answer.
            QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
        }
        {
            StationUnderTest st;
            QVERIFY(st.start({"--drop", "1", "--corrupt", "1", "--noise", "1", "--seed", "9"}));
            st.poll(0);
            // With noise added, the dropped bytes are one more than the frame: 50 + 1.
            QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("fault lost=51"), Patience);
            QVERIFY(st.hasLine("fault noise") && st.hasLine("fault corrupt"));
            // Dropping at probability 1 loses every byte, so nothing reaches the test.
            QVERIFY(st.raw.isEmpty());
        }
    }

    void unknownCommandIsReportedAndChangesNothing()
    {
        StationUnderTest st;
        QVERIFY(st.start({"--seed", "1"}));
        // Refused, as the error below shows, so the drop setting stays as it was.
        st.command(QStringLiteral("drop 2"));
        st.command(QStringLiteral("louder please"));
        QTRY_VERIFY_WITH_TIMEOUT(st.errors.contains("not a command: \"louder please\""), Patience);
        QVERIFY(st.errors.contains("not a command: \"drop 2\""));
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        QCOMPARE(st.raw.size(), 50);
        // No set line was logged for either refused command.
        QVERIFY(!st.lines.join('\n').contains("set drop"));
    }

    void linkFollowsTheStationAndGoesWithIt()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("tty"));
        // A link left behind by a station that was killed.
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/does-not-exist"), link));

        StationUnderTest st;
        QVERIFY(st.start({"--link", link}, false));
        // The stale link was replaced by one pointing at the station's own terminal.
        QCOMPARE(QFile::symLinkTarget(link), st.path);
        // Tamsel opens the stable name, closes it, and opens it again: still answered.
        {
            // The first peer is closed when this block ends, before the second opens the same
            // link.
            StationUnderTest first;
            QVERIFY(first.openPeer(link));
            first.sendHello();
            QTRY_COMPARE_WITH_TIMEOUT(first.raw, QByteArray("U"), Patience);
        }
        StationUnderTest second;
        QVERIFY(second.openPeer(link));
        second.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(second.answers.size(), 1, Patience);

        ::kill(static_cast<pid_t>(st.process.processId()), SIGTERM);
        QVERIFY(st.process.waitForFinished(Patience));
        QCOMPARE(st.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(st.process.exitCode(), 0);
        // The station removes its link on the way out.
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void devicePortSwitchesRateAfterTheAnswer()
    {
        StationUnderTest st;
        // The station opens this device instead of making its own terminal, so the test can read
        // the device's line speed.
        const QString device = st.openOwnPty();
        QVERIFY(!device.isEmpty());
        QVERIFY(st.start({"--device", device, "--baud", "9600"}, false));
        QCOMPARE(st.path, device);
        // The line is set to the rate given with --baud.
        QTRY_COMPARE_WITH_TIMEOUT(st.lineSpeed(), speed_t(B9600), Patience);
        st.poll(0);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
        // The answer reports the rate the line runs at.
        QCOMPARE(st.lastAnswer().baudRate(), 9600);

        StationStatus w = parameterWrite(st.lastAnswer(), FlowProfile());
        // Asks for 19200 in the same upload; the profile itself stays the default one.
        w.setBaudRate(19200);
        st.sendFrame(w);
        // The switch is logged, the line speed changes, and the answer to the upload reports the
        // new rate.
        QTRY_VERIFY_WITH_TIMEOUT(st.hasLine("baud 19200"), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(st.lineSpeed(), speed_t(B19200), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
        QCOMPARE(st.lastAnswer().baudRate(), 19200);
    }

    void linkDoesNotReplaceAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        QProcess p;
        // --link given a regular file: the station must refuse it and leave the file alone.
        p.start(StationUnderTest::program(), {"--link", path});
        QVERIFY(p.waitForFinished(Patience));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("not a symbolic link"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The content is unchanged, so nothing was written over the file.
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }

    void stateFileKeepsTheMemoriesAcrossRuns()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("station.json"));
        FlowProfile p;
        p.T1 = 131;
        p.K = {9, 8, 7, 6};
        {
            StationUnderTest st;
            QVERIFY(st.start({"--state", state}));
            // Polling flow 6 first makes it the current flow, so the upload lands there.
            st.poll(6);
            QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 1, Patience);
            st.sendFrame(parameterWrite(st.lastAnswer(), p));
            QTRY_COMPARE_WITH_TIMEOUT(st.answers.size(), 2, Patience);
            // "quit" ends the station normally; the state file is read only after the process has
            // finished.
            st.command(QStringLiteral("quit"));
            QVERIFY(st.process.waitForFinished(Patience));
            QCOMPARE(st.process.exitCode(), 0);
        }
        StationModel saved;
        QString error;
        // The file is read back with StationStateFile::load, the same loader the station uses for
        // --state.
        QCOMPARE(StationStateFile::load(state, saved, &error), StationStateFile::LoadResult::Loaded);
        QCOMPARE(saved.currentFlow(), 6);
        QCOMPARE(saved.flow(6), p);

        StationUnderTest again;
        QVERIFY(again.start({"--state", state}));
        // A bare status frame naming flow 6 serves as a poll.
        StationStatus poll;
        poll.setFlow(6);
        again.sendFrame(poll);
        QTRY_COMPARE_WITH_TIMEOUT(again.answers.size(), 1, Patience);
        QCOMPARE(FlowProfile::fromFrame(again.lastAnswer()), p);
        QVERIFY(!again.hasLine("flow 6")); // it started on flow 6
    }

    void damagedStateFileStopsTheStart()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("station.json"));
        QFile f(state);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // JSON cut off in the middle, which must stop the start.
        f.write("{\"flows\": [");
        f.close();
        QProcess p;
        p.start(StationUnderTest::program(), {"--state", state});
        QVERIFY(p.waitForFinished(Patience));
        QCOMPARE(p.exitCode(), 1);
        // Nothing on standard output: the station stopped before logging anything.
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(p.readAllStandardError().contains("not a station state file"));
    }

    void helpDocumentsEveryOption()
    {
        QProcess p;
        p.start(StationUnderTest::program(), {"--help"});
        QVERIFY(p.waitForFinished(Patience));
        QCOMPARE(p.exitCode(), 0);
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        // Besides the options, the help must show runtime commands and log line formats.
        for (const char* option : {"--link <path>", "--device <dev>", "--baud <rate>", "--state <file>", "--speed <n>",
                                   "--drop <p>", "--corrupt <p>", "--noise <p>", "--mute-hello", "--silent-after <s>",
                                   "--seed <n>", "silent on|off", "quit", "crc-error count=N", "phase ramp-t1"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    void wrongOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        // 4800 is not one of the rates the station takes.
        QTest::newRow("baud") << QStringList{"--baud", "4800"};
        QTest::newRow("speed") << QStringList{"--speed", "-1"};
        QTest::newRow("drop") << QStringList{"--drop", "1.5"};
        QTest::newRow("seed") << QStringList{"--seed", "x"};
        QTest::newRow("unknown") << QStringList{"--fast"};
        QTest::newRow("argument") << QStringList{"extra"};
    }

    void wrongOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(StationUnderTest::program(), args);
        QVERIFY(p.waitForFinished(Patience));
        // Exit code 2 for bad options, unlike the 1 used when a file is refused.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        // The message points the user to --help.
        QVERIFY(p.readAllStandardError().contains("--help"));
    }
};

QTEST_GUILESS_MAIN(TestStationProcess)
#include "test_station_process.moc"
