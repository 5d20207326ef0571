// The link's trace category: silent by default, and once turned on every frame in and out
// and supervision's decisions leave a line.

#include <QLoggingCategory>
#include <QtTest>

#include "link/link_log.h"
#include "link_fixture.h"

namespace {

// Shared by capture and LinkLines because a Qt message handler is a plain function pointer that
// cannot carry state; each LinkLines empties it when it is built.
QStringList g_lines;

// Keeps only messages whose category name is exactly "tamsel.link"; messages from other
// categories, or with no category, are dropped.
void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "tamsel.link")
        g_lines << message;
}

// Collects the category's lines while it lives.
class LinkLines
{
public:
    LinkLines()
    {
        g_lines.clear();
        // The handler that was in place is kept so the destructor can put it back; lines are
        // caught only while the LinkLines object lives.
        m_previous = qInstallMessageHandler(capture);
    }
    ~LinkLines() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return g_lines; }
    // Matches on a line's prefix, so a line can carry details after the phrase a test looks for;
    // with no lines captured it returns false.
    bool has(const QString& start) const
    {
        for (const QString& line : g_lines)
            if (line.startsWith(start))
                return true;
        return false;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestLinkLog : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function and drops the debug rule set by the other tests, so a later
    // test starts with the category at its default.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void offByDefault()
    {
        // A rule naming the category in the environment could switch it on, and then the default
        // could not be checked.
        if (qEnvironmentVariable("QT_LOGGING_RULES").contains(QStringLiteral("tamsel")))
            QSKIP("QT_LOGGING_RULES names the category in this environment");
        QVERIFY(!lcLink().isDebugEnabled());
        LinkLines log;
        LinkFixture f;
        f.alive();
        f.receiveFrame(status());
        f.link->SendFrame(f.link->commandBlocks().block);
        // Confirms a frame really went out, so an empty log means "not logged" and not "nothing
        // happened".
        QVERIFY(!f.port.writes.isEmpty());
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    void framesInAndOutInHex()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tamsel.link.debug=true"));
        LinkLines log;
        LinkFixture f;
        f.alive();
        const StationStatus s = status(217, 40);
        f.receiveFrame(s);
        // The expected line is "rx " followed by the frame's bytes in hex, separated by spaces,
        // built from the same wire bytes that were injected.
        QVERIFY(log.has(QStringLiteral("rx ") + QString::fromLatin1(wireFrame(s).toHex(' '))));

        // Emptied so that writes[0] is the frame sent next, not a write from start-up.
        f.port.writes.clear();
        QVERIFY(f.link->SendFrame(f.link->commandBlocks().block));
        QCOMPARE(f.port.writes.size(), 1);
        QVERIFY(log.has(QStringLiteral("tx ") + QString::fromLatin1(f.port.writes[0].toHex(' '))));
    }

    void supervisionDecisions()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tamsel.link.debug=true"));
        LinkLines log;
        LinkFixture f;
        f.communicationOn();
        f.link->sayHello();
        QVERIFY(log.has(QStringLiteral("hello sent")));
        f.port.inject(hello());
        QVERIFY(log.has(QStringLiteral("hello answered")));

        QByteArray damaged = wireFrame(status());
        // Flipping the lowest bit of one byte makes the frame's checksum no longer match its
        // bytes.
        damaged[10] = char(damaged[10] ^ 0x01);
        f.port.inject(damaged);
        QVERIFY(log.has(QStringLiteral("checksum error")));

        // The station falls silent: hellos, then supervision gives up.
        for (int i = 0; i < 200 && f.link->supervision().timerActive; ++i)
            f.tickAfter(400);
        // The loop ends early once the timer stops; at most 200 ticks of 400 ms each.
        QVERIFY(!f.link->supervision().timerActive);
        QVERIFY(log.has(QStringLiteral("gave up")));

        f.port.lose(QStringLiteral("No such device"));
        QVERIFY(log.has(QStringLiteral("port")));
        // Exactly one "lost" line: the loss is logged once.
        QVERIFY(log.lines().filter(QStringLiteral("lost")).size() == 1);
        f.link->tick(); // the port is lost: one try of the background reopen
        // Exactly one "reopened" line for that single attempt.
        QVERIFY(log.lines().filter(QStringLiteral("reopened")).size() == 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkLog)
#include "test_link_log.moc"
