/*
 * Tests the serial transport against a pseudo-terminal: the transport opens the slave side as its
 * port, while PtyPair holds the master and plays the station, writing bytes in and reading back
 * what the program sent. The settings test checks the port name and speed mapping on its own. The
 * other tests open a real port and check its framing, a whole write, reads split into chunks, a
 * device that vanishes, and a status frame travelling through StationLink to a decoded panel
 * state. Each test makes its own pair, so no port stays open from one test to the next.
 */
#include <QDir>
#include <QtTest>

#include <climits>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "link/serial_settings.h"
#include "link/serial_transport.h"
#include "link/station_link.h"
#include "shell/station_session.h"
#include "support/frames.h"

namespace {
// The far end of a pseudo-terminal stands in for the station.
class PtyPair
{
public:
    PtyPair()
    {
        // All three calls must succeed, in this order, before the slave can be opened; if any
        // fails, m_slave stays empty and ok() returns false.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PtyPair() { closeMaster(); }
    bool ok() const { return m_master >= 0 && !m_slave.isEmpty(); }
    QString slave() const { return m_slave; }

    // A write may take only part of the buffer, so the loop continues from where it stopped; a
    // failing or zero-byte write ends the loop quietly and the rest is not sent.
    void send(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }
    // What the program wrote, waiting up to timeoutMs for `count` bytes.
    QByteArray receive(int count, int timeoutMs = 5000)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        // Polling in 50 ms steps lets the deadline be checked even when nothing arrives; the
        // result can hold fewer than count bytes.
        while (got.size() < count && timer.elapsed() < timeoutMs) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
        return got;
    }
    void closeMaster()
    {
        // Setting m_master to -1 makes a second call, including the one in the destructor, do
        // nothing.
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slave;
};
} // namespace

class TestSerialTransport : public QObject
{
    Q_OBJECT
private slots:
    // The settings name the port and the speed the same way the options read them, even for
    // a stored number at the end of the int range.
    void portAndSpeedFromTheSettings_data()
    {
        QTest::addColumn<int>("commPort");
        QTest::addColumn<int>("bautrate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("baud");
        // Speed index 0 gives 9600, and every other index shown gives 19200; the name is "COM"
        // followed by CommPort plus one, and INT_MAX gives 2147483648, so that sum does not wrap.
        QTest::newRow("first") << 0 << 0 << "COM1" << 9600;
        QTest::newRow("sixteenth") << 15 << 3 << "COM16" << 19200;
        QTest::newRow("negative") << -1 << -1 << "COM0" << 19200;
        QTest::newRow("largest") << INT_MAX << INT_MAX << "COM2147483648" << 19200;
    }
    void portAndSpeedFromTheSettings()
    {
        QFETCH(int, commPort);
        QFETCH(int, bautrate);
        SerialSettings settings;
        settings.CommPort = commPort;
        settings.BAUTRATE = bautrate;
        // QTEST compares the value with the "name" column directly, without a QFETCH.
        QTEST(settings.portName(), "name");
        QTEST(settings.baudRate(), "baud");
    }

    void opensWithLinkFraming()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialTransport t;
        QVERIFY2(t.open(pty.slave(), 9600), qPrintable(t.errorString()));
        QVERIFY(t.isOpen());
        QCOMPARE(t.port().baudRate(), 9600);
        QCOMPARE(t.port().dataBits(), QSerialPort::Data8);
        QCOMPARE(t.port().parity(), QSerialPort::NoParity);
        QCOMPARE(t.port().stopBits(), QSerialPort::OneStop);
        QCOMPARE(t.port().flowControl(), QSerialPort::NoFlowControl);
        // This read buffer size is also the limit the chunk test expects on each receive event.
        QCOMPARE(t.port().readBufferSize(), 1024);
    }

    void openFailureSaysWhy()
    {
        SerialTransport t;
        // The path does not exist, so the open must fail and leave a reason in errorString.
        QVERIFY(!t.open(QStringLiteral("/dev/ttyS-1"), 19200));
        QVERIFY(!t.isOpen());
        QVERIFY(!t.errorString().isEmpty());
    }

    void writeGoesOutWhole()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialTransport t;
        QVERIFY(t.open(pty.slave(), 19200));
        StationStatus s;
        s.setWord(StationStatus::Word::Tc, 0x0A0D); // bytes a terminal would like to translate
        const QByteArray frame = wireFrame(s);
        QVERIFY(t.write(frame));
        // Comparing byte for byte checks that 0x0A and 0x0D come through untranslated.
        QCOMPARE(pty.receive(frame.size()), frame);
    }

    void receivedBytesArriveInEventsOfAtMost1024()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialTransport t;
        QVERIFY(t.open(pty.slave(), 19200));
        QList<QByteArray> events;
        t.setReceiveHandler([&](const QByteArray& b) { events.append(b); });
        QByteArray stream;
        // 3000 bytes is more than the 1024-byte limit on each event, so at least three events must
        // arrive.
        for (int i = 0; i < 3000; ++i)
            stream.append(char(i % 251));
        pty.send(stream);
        QTRY_COMPARE_WITH_TIMEOUT(events.join().size(), stream.size(), 10000);
        QCOMPARE(events.join(), stream);
        for (const QByteArray& e : events)
            QVERIFY(e.size() <= 1024);
    }

    void vanishedDeviceIsReportedOnceAndClosed()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialTransport t;
        QVERIFY(t.open(pty.slave(), 19200));
        QStringList lost;
        t.setLostHandler([&](const QString& e) { lost.append(e); });
        // Closing the master hangs up the slave end; the test expects the transport to close the
        // port and call the lost handler exactly once.
        pty.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(!t.isOpen(), 10000);
        QCOMPARE(lost.size(), 1);
        QVERIFY(!lost[0].isEmpty());
        // Once the port is lost, a write returns false.
        QVERIFY(!t.write(QByteArray("\x55", 1)));
    }

    void stationFrameReachesThePanel()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialTransport t;
        StationSession session{ProgramPaths(QDir::tempPath())};
        StationLink link(t, SystemClock::instance(), session);
        SerialSettings settings;
        settings.devicePath = pty.slave();
        QVERIFY(link.ReopenPort(settings));
        link.toggleCommunication();
        link.PauseSupervision(); // no ticks of a real clock in this test
        QSignalSpy decoded(&link, &StationLink::panelStateDecoded);
        StationStatus s;
        s.setWord(StationStatus::Word::Tc, 217);
        // Two stray bytes come before the frame; the link still has to find and decode the frame
        // after them.
        pty.send(QByteArray("\x01\x02", 2) + wireFrame(s));
        QVERIFY(decoded.wait(10000));
        QCOMPARE(decoded[0][0].value<PanelState>().labTc, QStringLiteral("217"));
        QVERIFY(!link.supervision().awaitingReply);

        link.sayHello();
        // The hello goes out as the single byte 0x55.
        QCOMPARE(pty.receive(1), QByteArray("\x55", 1));
    }
};

QTEST_GUILESS_MAIN(TestSerialTransport)
#include "test_serial_transport.moc"
