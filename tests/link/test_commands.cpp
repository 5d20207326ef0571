/*
 * Drives StationLink through LinkFixture's fake port, clock and waits to check the frames it
 * writes and the signals it emits. The cases cover Begin's start and stop frames and their waits,
 * and the order of BeginHooks callbacks. They also cover refusals when the station is locked or no
 * status frame has arrived yet, baud-rate changes and port reopening, and the sampling interval in
 * milliseconds. The rest load and store the stru.ssf command block file. Each fake wait is logged
 * as text such as L50 or B200 and advances the fake clock by its milliseconds, so the tick fields
 * can be compared exactly against clock.now().
 */
#include <limits>

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QTemporaryDir>

#include "link/begin_hooks.h"
#include "link_fixture.h"

namespace {
// BeginHooks double: wanted answers quickUploadWanted, goOn answers quickUpload, and onUpload runs
// inside quickUpload so a test can check state at that moment; every callback appends its name to
// calls so the order can be compared.
struct Hooks : BeginHooks
{
    bool wanted = false;
    bool goOn = true;
    QList<QString> calls;
    std::function<void()> onUpload;

    bool quickUploadWanted() override
    {
        calls.append(QStringLiteral("wanted"));
        return wanted;
    }
    bool quickUpload() override
    {
        calls.append(QStringLiteral("upload"));
        if (onUpload)
            onUpload();
        return goOn;
    }
    // Logs "clear" when recording is already on and "record" when it is off.
    void recordingStep(bool recordingOn) override
    {
        calls.append(recordingOn ? QStringLiteral("clear") : QStringLiteral("record"));
    }
};

// Builds the expected wait log, such as fifteen "L50" entries.
QList<QString> repeated(const QString& entry, int n)
{
    QList<QString> l;
    for (int i = 0; i < n; ++i)
        l.append(entry);
    return l;
}

// Takes a copy of a status frame with the three command bits set, the form Begin's outgoing frame
// is expected to have.
StationStatus withCommand(StationStatus s, bool b2, bool b1, bool b0)
{
    s.setCommandBits(b2, b1, b0);
    return s;
}

// An unreadable file gives an empty array, so a comparison fails instead of the test stopping.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void beginSendsStartCommand()
    {
        LinkFixture f;
        f.alive();
        // No record window, so Begin must skip the recording step.
        f.hasTarget = false;
        const StationStatus last = status(150);
        f.receiveFrame(last);
        f.port.writes.clear();
        bool pausedDuringWaits = true;
        // Runs on every wait; the flag stays true only if supervision is paused through all of
        // them.
        f.waits.duringLoop = [&] { pausedDuringWaits = pausedDuringWaits && f.link->supervision().paused; };

        Hooks hooks;
        f.link->Begin(1, &hooks);
        QCOMPARE(f.port.writes.size(), 1);
        StationStatus expected = withCommand(last, true, true, false);
        QCOMPARE(f.port.writes[0], wireFrame(expected));
        QCOMPARE(f.port.writes[0][1], char(0x06));
        QCOMPARE(hooks.calls, QList<QString>{QStringLiteral("wanted")}); // no record window: no step
        // Fifteen 50 ms waits move the clock 750 ms in all.
        QCOMPARE(f.waits.log, repeated(QStringLiteral("L50"), 15));
        QVERIFY(pausedDuringWaits);
        QVERIFY(!f.link->supervision().paused);
        QCOMPARE(f.link->supervision().lastTransmitTick, f.clock.now());
        // The command went out five waits, 5 x 50 = 250 ms, before the end, while lastTransmitTick
        // is the final clock value.
        QCOMPARE(f.link->supervision().lastCommandTick, f.clock.now() - 5 * 50);
    }

    void beginWithQuickUploadAndRecording()
    {
        LinkFixture f;
        f.alive();
        f.receiveFrame(status());
        f.port.writes.clear();
        Hooks hooks;
        hooks.wanted = true;
        // Checks that the upload happens after exactly five waits.
        hooks.onUpload = [&] { QCOMPARE(f.waits.log.size(), 5); };
        f.link->Begin(1, &hooks);
        QCOMPARE(hooks.calls,
                 (QList<QString>{QStringLiteral("wanted"), QStringLiteral("upload"), QStringLiteral("record")}));
        // Upload and recording bring the waits to 20, against 15 without them.
        QCOMPARE(f.waits.log.size(), 20);
        QCOMPARE(f.port.writes.size(), 1);

        // With recording already on and no upload wanted, the recording step logs "clear".
        f.session.setRecording(true);
        hooks.calls.clear();
        hooks.wanted = false;
        f.link->Begin(1, &hooks);
        QCOMPARE(hooks.calls, (QList<QString>{QStringLiteral("wanted"), QStringLiteral("clear")}));
    }

    // Before any status frame there is nothing to build the command from, so Begin must refuse.
    void beginBeforeFirstStatusFrameIsRefused()
    {
        LinkFixture f;
        f.alive();
        QSignalSpy refused(f.link.get(), &StationLink::beginRefusedNoStatus);
        Hooks hooks;
        hooks.wanted = true;
        f.link->Begin(1, &hooks);
        // Nothing went out (it would have been a frame with lead byte 0x00), no recording or
        // upload step ran, and supervision was never paused.
        QVERIFY(f.port.writes.isEmpty());
        QVERIFY(hooks.calls.isEmpty());
        QCOMPARE(refused.count(), 1);
        QVERIFY(f.waits.log.isEmpty());
        QVERIFY(!f.link->supervision().paused);

        f.receiveFrame(status());
        hooks.wanted = false;
        f.link->Begin(1, &hooks);
        QCOMPARE(f.port.writes.size(), 1);
        // Once a frame has arrived, the outgoing frame carries the real lead byte, and the refusal
        // is not raised again.
        QCOMPARE(uint8_t(f.port.writes[0][0]), StationStatus::LeadByte);
        QCOMPARE(refused.count(), 1);
    }

    void beginDeclinedSendsNothing()
    {
        LinkFixture f;
        f.alive();
        f.receiveFrame(status());
        f.port.writes.clear();
        Hooks hooks;
        hooks.wanted = true;
        // quickUpload returning false ends Begin: no frame and no recording step.
        hooks.goOn = false;
        f.link->Begin(1, &hooks);
        QVERIFY(f.port.writes.isEmpty());
        QCOMPARE(hooks.calls, (QList<QString>{QStringLiteral("wanted"), QStringLiteral("upload")}));
        QVERIFY(!f.link->supervision().paused);
    }

    void beginWhileLockedIsRefusedOnce()
    {
        LinkFixture f;
        f.alive();
        f.receiveFrame(status());
        f.port.writes.clear();
        // A locked station refuses the command with the Chinese text, since the fixture sets that
        // language; the recording step still runs.
        f.session.setStationUnlocked(false);
        QSignalSpy refused(f.link.get(), &StationLink::sendCommandRefused);
        Hooks hooks;
        f.link->Begin(1, &hooks);
        QVERIFY(f.port.writes.isEmpty());
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(),
                 QStringLiteral("你没有登录，不能对MCU操作！提示: 选择菜单\"通讯\"-->\"登录\"进行登录."));
        QCOMPARE(hooks.calls.last(), QStringLiteral("record")); // the recording still starts
        QVERIFY(!f.link->supervision().paused);
    }

    void secondBeginDuringWaitsIsIgnored()
    {
        LinkFixture f;
        f.alive();
        f.receiveFrame(status());
        f.port.writes.clear();
        int nested = 0;
        // Calls Begin again from inside the first Begin's waits; only one frame may result.
        f.waits.duringLoop = [&] {
            if (nested++ == 0)
                f.link->Begin(1, nullptr);
        };
        f.link->Begin(1, nullptr);
        QCOMPARE(f.port.writes.size(), 1);
        QVERIFY(!f.link->supervision().paused);
    }

    // Each row runs the stop path with the station unlocked or locked.
    void exitWaitsThenSends_data()
    {
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("unlocked") << true;
        // Stopping is a safety action: a locked station still stops, and nothing is refused.
        QTest::newRow("locked") << false;
    }

    void exitWaitsThenSends()
    {
        QFETCH(bool, unlocked);
        LinkFixture f;
        f.alive();
        StationStatus running = status();
        // Bits 0,1,0 mark a running process, which makes btnStartTag 0, so Begin with that tag
        // takes the stop path.
        running.setCommandBits(false, true, false);
        f.receiveFrame(running);
        QCOMPARE(f.link->panelState().btnStartTag, 0);
        f.port.writes.clear();
        f.session.setStationUnlocked(unlocked);
        QSignalSpy refused(f.link.get(), &StationLink::sendCommandRefused);
        const uint32_t clicked = f.clock.now();
        f.link->Begin(f.link->panelState().btnStartTag, nullptr);
        // Stopping uses a single 200 ms wait and sends bits 1,0,1, so transmit and command ticks
        // are both 200 ms after the click.
        QCOMPARE(f.waits.log, QList<QString>{QStringLiteral("B200")});
        QCOMPARE(f.port.writes.size(), 1);
        QCOMPARE(f.port.writes[0], wireFrame(withCommand(running, true, false, true)));
        QCOMPARE(f.link->supervision().lastTransmitTick - clicked, 200u);
        QCOMPARE(f.link->supervision().lastCommandTick, f.link->supervision().lastTransmitTick);
        QVERIFY(!f.link->supervision().paused);
        QCOMPARE(refused.count(), 0);

        // The guard still holds for Begin once the process has stopped.
        f.receiveFrame(status());
        f.port.writes.clear();
        // After a stopped status, Begin with tag 1 is a start again and meets the lock check.
        f.link->Begin(1, nullptr);
        QCOMPARE(f.port.writes.size(), unlocked ? 1 : 0);
        QCOMPARE(refused.count(), unlocked ? 0 : 1);
    }

    // A baud change on a live link is sent to the station first and the port is reopened only
    // after its answer.
    void baudChangeWhileAlive()
    {
        LinkFixture f;
        f.alive();
        SerialSettings settings;
        settings.BAUTRATE = 0;
        f.reopenSettings = settings;
        const StationStatus last = status();
        f.receiveFrame(last);
        f.port.writes.clear();

        f.link->comPortSettingAccepted(QStringLiteral("9600"), settings);
        QCOMPARE(f.port.writes.size(), 1);
        StationStatus expected = withCommand(last, true, false, false);
        expected.setBaudRate(9600);
        QCOMPARE(f.port.writes[0], wireFrame(expected));
        // 9600 is 0x2580, written low byte first at bytes 7 and 8.
        QCOMPARE(f.port.writes[0][7], char(0x80));
        QCOMPARE(f.port.writes[0][8], char(0x25));
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::FinishBaudRateChange);
        QCOMPARE(f.link->supervision().lastCommandTick, f.clock.now());
        QCoreApplication::processEvents();
        // processEvents alone must not reopen the port while FinishBaudRateChange is still
        // pending.
        QCOMPARE(f.port.openCount, 0); // not before the station has answered

        f.receiveFrame(last);
        QCoreApplication::processEvents();
        // The next status frame completes the change: one reopen at 9600.
        QCOMPARE(f.port.openCount, 1);
        QCOMPARE(f.port.lastBaud, 9600);
        QCOMPARE(f.link->supervision().baudRate, 9600);
    }

    // Without a live link there is no one to tell, so the port reopens at once.
    void baudChangeWithoutLinkReopensAtOnce()
    {
        LinkFixture f;
        SerialSettings settings;
        settings.CommPort = 2;
        settings.BAUTRATE = 1;
        settings.devicePath = QStringLiteral("/dev/ttyS2");
        f.link->comPortSettingAccepted(QString(), settings);
        QCOMPARE(f.port.openCount, 1);
        QCOMPARE(f.port.lastDevice, QStringLiteral("/dev/ttyS2"));
        QCOMPARE(f.port.lastBaud, 19200);
        // CommPort 2 shows as COM3, and BAUTRATE 1 gives 19200.
        QCOMPARE(f.link->supervision().portName, QStringLiteral("COM3"));
        QVERIFY(f.port.writes.isEmpty());
    }

    // An empty choice or "-1" on a live link must raise commandError once and change nothing.
    void noBaudChosenWhileAliveIsAnError_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("nothing chosen") << QString();
        QTest::newRow("-1") << QStringLiteral("-1");
    }
    void noBaudChosenWhileAliveIsAnError()
    {
        QFETCH(QString, choice);
        LinkFixture f;
        f.alive();
        QSignalSpy error(f.link.get(), &StationLink::commandError);
        f.link->comPortSettingAccepted(choice, SerialSettings());
        QCOMPARE(error.count(), 1);
        QVERIFY(f.port.writes.isEmpty());
        QCOMPARE(f.port.openCount, 0);
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::None);
    }

    // Locked: the baud change is refused and no action is left pending.
    void refusedBaudChangeKeepsThePort()
    {
        LinkFixture f;
        f.alive();
        f.session.setStationUnlocked(false);
        QSignalSpy refused(f.link.get(), &StationLink::sendCommandRefused);
        f.link->comPortSettingAccepted(QStringLiteral("9600"), SerialSettings());
        QCOMPARE(refused.count(), 1);
        QVERIFY(f.port.writes.isEmpty());
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::None);
    }

    // On success SendCommand sets the write request in the caller's image; when locked it returns
    // false, leaves the bit clear and writes nothing, so only one write is seen.
    void sendCommandSetsWriteRequestInImage()
    {
        LinkFixture f;
        f.communicationOn();
        StationStatus image = status();
        QVERIFY(f.link->SendCommand(image));
        QVERIFY(image.writeRequest());
        f.session.setStationUnlocked(false);
        StationStatus other = status();
        QVERIFY(!f.link->SendCommand(other));
        QVERIFY(!other.writeRequest());
        QCOMPARE(f.port.writes.size(), 1);
    }

    void reopenPortAppliesSettings()
    {
        LinkFixture f;
        QSignalSpy text(f.link.get(), &StationLink::portStateTextChanged);
        SerialSettings s;
        s.intrals = 2.5f;
        s.ChangePCBMode = true;
        s.BAUTRATE = 3;
        // The fake port starts open, so it is closed once before reopening.
        QVERIFY(f.link->ReopenPort(s)); // the fake port starts open: closed first
        QCOMPARE(f.port.closeCount, 1);
        // ReopenPort copies the interval and ChangePCBMode into the session; BAUTRATE 3 gives
        // 19200.
        QCOMPARE(f.session.samplingInterval(), 2.5f);
        QVERIFY(f.session.changePcbMode());
        QCOMPARE(f.port.lastBaud, 19200);
        QCOMPARE(text.count(), 2);
        QCOMPARE(text[0][0].toString(), QStringLiteral("com closed"));
        QCOMPARE(text[1][0].toString(), QStringLiteral("com opened"));
    }

    // Language 0 gives the English text; 1 and 7 both give the Chinese one. The number shown is
    // CommPort plus one, so 4 shows as 5, and 2147483647 shows as 2147483648 without wrapping.
    void portOpenFailureText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 0 << QStringLiteral("Unable to open port com5");
        QTest::newRow("Chinese") << 1 << QStringLiteral("不能打开串口5");
        QTest::newRow("other") << 7 << QStringLiteral("不能打开串口5");
        QTest::newRow("CommPort at the top of int") << 0 << QStringLiteral("Unable to open port com2147483648");
    }
    void portOpenFailureText()
    {
        QFETCH(int, language);
        LinkFixture f;
        f.port.failOpen = true;
        QSignalSpy failed(f.link.get(), &StationLink::portOpenFailed);
        SerialSettings s;
        // Only the CommPort row uses the largest int; the other rows use 4.
        s.CommPort = QByteArray(QTest::currentDataTag()).startsWith("CommPort") ? 2147483647 : 4;
        s.language = language;
        QVERIFY(!f.link->ReopenPort(s));
        QCOMPARE(failed.count(), 1);
        QTEST(failed[0][0].toString(), "text");
        QVERIFY(!f.link->supervision().portOpen);
    }

    // The interval comes from the settings file; the tick arithmetic must survive any value.
    void samplingIntervalInMilliseconds_data()
    {
        // 0.5 s gives 500 ms; negative and NaN give 0; 5e6 s and infinity are clamped to
        // 1000000000 ms.
        QTest::addColumn<float>("seconds");
        QTest::addColumn<uint>("ms");
        QTest::newRow("0.5") << 0.5f << 500u;
        QTest::newRow("negative") << -3.0f << 0u;
        QTest::newRow("5e6 s") << 5e6f << 1000000000u;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 1000000000u;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0u;
    }
    void samplingIntervalInMilliseconds()
    {
        QFETCH(float, seconds);
        LinkFixture f;
        f.session.setSamplingInterval(seconds);
        QTEST(uint(f.link->supervision().samplingIntervalMs), "ms");
    }

    // recordingSwitchedOn sets byte 0 to 0xFF and clears bytes 1 and 2, leaving byte 3. It also
    // turns on communication, the timer and the session's recording flag.
    void recordingStartMarksCommandBlock()
    {
        LinkFixture f;
        for (int i = 0; i < 3; ++i)
            f.link->commandBlocks().block.setByte(i, 0x5A);
        f.link->commandBlocks().block.setByte(3, 0x5A);
        f.link->recordingSwitchedOn();
        QCOMPARE(f.link->commandBlocks().block.byte(0), uint8_t(0xFF));
        QCOMPARE(f.link->commandBlocks().block.byte(1), uint8_t(0));
        QCOMPARE(f.link->commandBlocks().block.byte(2), uint8_t(0));
        QCOMPARE(f.link->commandBlocks().block.byte(3), uint8_t(0x5A));
        QVERIFY(f.link->communicationOn());
        QVERIFY(f.link->supervision().timerActive);
        QVERIFY(f.session.recording());
    }

    // Each row sets the baud code and the bytes expected at offsets 7 and 8.
    void missingCommandBlockFile_data()
    {
        QTest::addColumn<int>("BAUTRATE");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // 19200 is 0x4B00, so 0x00 then 0x4B.
        QTest::newRow("19200") << 3 << 0x00 << 0x4B;
        QTest::newRow("9600") << 0 << 0x80 << 0x25;
    }
    void missingCommandBlockFile()
    {
        QFETCH(int, BAUTRATE);
        QFETCH(int, low);
        QFETCH(int, high);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stru.ssf"));
        LinkFixture f;
        SerialSettings s;
        s.BAUTRATE = BAUTRATE;
        f.link->ReopenPort(s);
        QString error;
        // A missing file loads as a success, and the blocks start from zeros.
        QVERIFY(f.loadBlocks(path, &error));
        QByteArray block(50, '\0');
        block[0] = char(0xFF);
        block[7] = char(low);
        block[8] = char(high);
        QByteArray spare = block;
        spare[1] = 0x04;
        QVERIFY(f.storeBlocks(path, &error));
        // The store writes two 50-byte blocks, each with 0xFF at byte 0 and the port's baud at
        // bytes 7 and 8; the spare block also has 0x04 at byte 1.
        QCOMPARE(fileBytes(path), block + spare);
    }

    void commandBlockFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stru.ssf"));
        QByteArray bytes(100, '\0');
        for (int i = 0; i < 100; ++i)
            bytes[i] = char(i * 7 + 1);
        bytes[1] = char(0xFF);  // CommandBlock: write request comes off, other bits stay
        bytes[51] = char(0x00); // spare: write request goes on
        // The trailing "extra" must be dropped: only the first 100 bytes are read and written
        // back.
        writeFile(path, bytes + QByteArray("extra"));
        LinkFixture f;
        QVERIFY(f.loadBlocks(path));
        QVERIFY(f.storeBlocks(path));

        QByteArray expected = bytes;
        expected[0] = char(0xFF);
        // 0xFF becomes 0xFB by clearing 0x04, the write-request bit; in the spare block 0x00
        // becomes 0x04.
        expected[1] = char(0xFB);
        expected[7] = char(0x00);
        // Both blocks get the link's baud, 19200 here, whatever the file held.
        expected[8] = char(0x4B);
        expected[50] = char(0xFF);
        expected[51] = char(0x04);
        expected[57] = char(0x00);
        expected[58] = char(0x4B);
        QCOMPARE(fileBytes(path), expected);
    }

    void shortCommandBlockFileIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stru.ssf"));
        // 60 bytes is fewer than the two 50-byte blocks, so loading fails and names the file in
        // native form.
        writeFile(path, QByteArray(60, char(0x11)));
        LinkFixture f;
        QString error;
        QVERIFY(!f.loadBlocks(path, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        // Started from zeros with the start-up rules, as for a missing file.
        QCOMPARE(f.link->commandBlocks().block.byte(0), uint8_t(0xFF));
        // After the failure the blocks start over from zeros, as for a missing file.
        QCOMPARE(f.link->commandBlocks().block.byte(2), uint8_t(0));
        QCOMPARE(f.link->commandBlocks().block.baudRate(), uint16_t(19200));
    }

#ifdef Q_OS_UNIX
    // A FIFO named stru.ssf once hung the start; a link could carry the exit's store into
    // another file. Both are refused with the file named; a link's target keeps its bytes.
    void linkOrFifoCommandBlockFileIsRefused_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("link") << false;
    }
    // Both a FIFO and a symbolic link are refused on load and on store, each time with an error
    // that begins with the path.
    void linkOrFifoCommandBlockFileIsRefused()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stru.ssf"));
        const QString target = dir.filePath(QStringLiteral("other"));
        const QByteArray other(100, char(0x11));
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeFile(target, other);
            QVERIFY(QFile::link(target, path));
        }
        LinkFixture f;
        QString error;
        QVERIFY(!f.loadBlocks(path, &error));
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(f.link->commandBlocks().block.byte(2), uint8_t(0));
        error.clear();
        QVERIFY(!f.storeBlocks(path, &error));
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(path)), qPrintable(error));
        // The link's target must keep its original bytes after the refused store.
        if (!fifo)
            QCOMPARE(fileBytes(target), other);
    }
#endif

    void storeFailureIsReported()
    {
        QTemporaryDir dir;
        LinkFixture f;
        QString error;
        const QString missing = dir.filePath(QStringLiteral("nodata/stru.ssf"));
        QVERIFY(!f.storeBlocks(missing, &error));
        // The error is the native path, then ": ", then a non-empty reason.
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(missing) + QStringLiteral(": ")), qPrintable(error));
        QVERIFY(error.size() > missing.size() + 2);
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
