// The hand-over between a later start and the running program, over a real local socket.
// The later start blocks while it waits for the answer, so it runs on a thread of its own
// and the running program's side on this thread's event loop.

#include <future>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "shell/instance_channel.h"
#include "shell/instance_channel_platform.h"

#include <unistd.h>

namespace {

// Starts a later start on its own thread and returns its future. std::launch::async forces a
// separate thread, so the blocking handToRunning never runs on this thread, whose event loop has
// to answer it. The lambda captures the folder and the files by value, so the thread holds its own
// copies. The InstanceChannel is built on that thread and waits up to 5000 ms.
std::future<InstanceChannel::Handed> handOver(const QString& programDir, const QStringList& files)
{
    return std::async(std::launch::async,
                      [programDir, files] { return InstanceChannel(programDir).handToRunning(files, 5000); });
}

// Collects the later start's answer while this thread keeps serving the running side.
InstanceChannel::Handed finish(std::future<InstanceChannel::Handed>& f)
{
    // The running side answers from this thread's event loop.
    while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // get() can be called only once, so each future goes through finish exactly once.
    return f.get();
}

// No runtime folder, and the temporary folder of the test: the shared /tmp of the machine.
class NoRuntimeFolder
{
public:
    // Saves both variables, then hides the runtime folder and points TMPDIR at the given folder.
    // The destructor puts both back, so the tests that follow see the environment they started
    // with.
    NoRuntimeFolder(const QString& temp)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR"))
        , m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        , m_temp(qgetenv("TMPDIR"))
        , m_hadTemp(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temp.toLocal8Bit());
    }
    ~NoRuntimeFolder()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one. The saved
        // flag keeps those cases apart, so a variable that was absent is unset again rather than
        // set to empty.
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        if (m_hadTemp)
            qputenv("TMPDIR", m_temp);
        else
            qunsetenv("TMPDIR");
    }

private:
    // The value of XDG_RUNTIME_DIR before the constructor cleared it.
    QByteArray m_runtime;
    bool m_hadRuntime;
    // The value of TMPDIR before the constructor replaced it.
    QByteArray m_temp;
    bool m_hadTemp;
};

QString ownFolder(const QString& temp)
{
    // The private folder the tests expect the channel to use under the given temporary folder:
    // "tamsel-" followed by the numeric id of this account.
    return QDir(temp).filePath(QStringLiteral("tamsel-%1").arg(::getuid()));
}

// Every group and other-account permission bit. A private folder must have none of them, so
// masking its permissions with this must give an empty set.
constexpr QFile::Permissions OthersMay =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class TestInstanceChannel : public QObject
{
    Q_OBJECT
private slots:
    void runningProgramTakesTheFiles()
    {
        QTemporaryDir program;
        // The running program's side listens on the server name derived from the program folder.
        InstanceChannel running(program.path());
        QVERIFY2(running.listen(), qPrintable(running.errorString()));
        // Each filesHandedOver emission is recorded with its arguments. Argument 0 is the list of
        // files.
        QSignalSpy spy(&running, &InstanceChannel::filesHandedOver);

        // One plain path and one with non-ASCII characters and a space, to check that names pass
        // through unchanged.
        const QStringList files{QStringLiteral("/tmp/a.sld"), QStringLiteral("/home/op/记录 2.sld")};
        auto later = handOver(program.path(), files);
        QCOMPARE(finish(later), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 1);
        // The list arrives in the same order, with the same text, as the later start sent it.
        QCOMPARE(spy.at(0).at(0).toStringList(), files);

        // A start without files is handed over as well: the program comes to the front.
        auto again = handOver(program.path(), {});
        QCOMPARE(finish(again), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 2);
        // The second emission carries an empty list, not a missing one.
        QVERIFY(spy.at(1).at(0).toStringList().isEmpty());
    }

    void otherProgramFolderIsNotTheRunningOne()
    {
        QTemporaryDir program, other;
        InstanceChannel running(program.path());
        QVERIFY(running.listen());
        // Different program folders must give different server names, so installs in separate
        // folders do not reach each other.
        QVERIFY(InstanceChannel(program.path()).serverName() != InstanceChannel(other.path()).serverName());
        // A trailing slash on the folder must not change the name, so both spellings meet the same
        // running program.
        QCOMPARE(InstanceChannel(program.path() + QLatin1Char('/')).serverName(), running.serverName());
        // Nobody listens under the other folder's name, so the hand-over reports NoneRunning
        // instead of reaching the listening channel.
        auto later = handOver(other.path(), {QStringLiteral("/tmp/a.sld")});
        QCOMPARE(finish(later), InstanceChannel::Handed::NoneRunning);
    }

    void leftoverOfAnEndedProgramIsTakenOver()
    {
        QTemporaryDir program;
        InstanceChannel channel(program.path());
        // What a program that was killed leaves behind: the socket's file, nobody behind it.
        const QString name = channel.serverName();
        // A relative server name is placed by Qt's local sockets under the temporary path, so the
        // leftover file is created wherever the socket would live.
        const QString leftover = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
        {
            QFile f(leftover);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A plain file with nobody behind it must count as no running program, within the
        // one-second limit.
        QCOMPARE(channel.handToRunning({}, 1000), InstanceChannel::Handed::NoneRunning);
        // listen must succeed even though the file is still there.
        QVERIFY2(channel.listen(), qPrintable(channel.errorString()));
        QSignalSpy spy(&channel, &InstanceChannel::filesHandedOver);
        auto later = handOver(program.path(), {QStringLiteral("/tmp/b.sld")});
        QCOMPARE(finish(later), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 1);
    }

    void socketLivesInTheAccountsRuntimeFolder()
    {
        QTemporaryDir program, runtime;
        // A runtime folder is set before the channel is built, so the server name is derived from
        // it.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // Clears the variable when the test function is left, including an early return from a
        // failed QVERIFY.
        const auto restore = qScopeGuard([] { qunsetenv("XDG_RUNTIME_DIR"); });
        InstanceChannel running(program.path());
        // The socket path lies directly inside the runtime folder; the appended slash keeps a
        // sibling folder with a longer name from matching.
        QVERIFY(running.serverName().startsWith(runtime.path() + QLatin1Char('/')));
        QVERIFY(running.listen());
        QSignalSpy spy(&running, &InstanceChannel::filesHandedOver);
        auto later = handOver(program.path(), {QStringLiteral("/tmp/d.sld")});
        QCOMPARE(finish(later), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 1);
    }

    void strangerIsCutOff()
    {
        QTemporaryDir program;
        InstanceChannel running(program.path());
        QVERIFY(running.listen());
        QSignalSpy spy(&running, &InstanceChannel::filesHandedOver);
        QLocalSocket stranger;
        stranger.connectToServer(running.serverName());
        QVERIFY(stranger.waitForConnected(2000));
        // Bytes in no form the channel expects, from a client that is not a later start.
        stranger.write("GET / HTTP/1.0\r\n\r\n");
        // The channel must drop this connection on its own within five seconds, with no files
        // reported.
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(spy.count(), 0);

        // The channel still serves the program's own starts.
        auto later = handOver(program.path(), {QStringLiteral("/tmp/c.sld")});
        QCOMPARE(finish(later), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 1);
    }
    // Without a runtime folder the socket goes to a folder only this account can enter, never
    // to the predictable name in the shared temporary folder that any account can take first.
    void squatterOnTheSharedNameGetsNothing()
    {
        QTemporaryDir program, temp;
        const NoRuntimeFolder noRuntime(temp.path());
        InstanceChannel channel(program.path());
        // An empty name means the channel could not settle on a folder, and errorString then says
        // why.
        QVERIFY2(!channel.serverName().isEmpty(), qPrintable(channel.errorString()));
        const QFileInfo socket(channel.serverName());
        // With no runtime folder, the socket must sit in the account's own folder under TMPDIR.
        QCOMPARE(socket.path(), ownFolder(temp.path()));
        const QFileInfo folder(socket.path());
        // The folder must be a real directory, not a link that could point into space someone else
        // controls.
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QCOMPARE(folder.ownerId(), uint(::getuid()));
        // No group or other-account bit may be set on it.
        QCOMPARE(folder.permissions() & OthersMay, QFile::Permissions());

        // Another account listening on the name the program used to take in the shared folder.
        QLocalServer squatter;
        // Listens on the shared temporary folder with the same file name the channel's socket has.
        QVERIFY(squatter.listen(QDir(temp.path()).filePath(socket.fileName())));
        QCOMPARE(channel.handToRunning({QStringLiteral("/home/op/secret.sld")}, 1000),
                 InstanceChannel::Handed::NoneRunning);
        // Runs pending events once, so a connection that reached the squatter would now show as
        // pending.
        QTest::qWait(0);
        QVERIFY(!squatter.hasPendingConnections());

        // The program's own starts still meet in the private folder.
        QVERIFY2(channel.listen(), qPrintable(channel.errorString()));
        QSignalSpy spy(&channel, &InstanceChannel::filesHandedOver);
        auto later = handOver(program.path(), {QStringLiteral("/tmp/e.sld")});
        QCOMPARE(finish(later), InstanceChannel::Handed::Taken);
        QCOMPARE(spy.count(), 1);
        // The squatter must also see nothing when the program's own start succeeds.
        QVERIFY(!squatter.hasPendingConnections());
    }

    // Each row sets up one unsafe folder. reason is the text errorString must contain.
    void unsafeFoldersAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // Only the runtime folder case is forgiven: the channel does not refuse, it uses its own
        // folder instead.
        QTest::addColumn<QString>("reason"); // empty: the channel falls back to its own folder
        QTest::newRow("runtime folder open to others") << "open runtime"
                                                       << "";
        QTest::newRow("own folder open to others") << "open own"
                                                   << "open to other accounts";
        QTest::newRow("own folder is a link") << "linked own"
                                              << "not a folder";
    }

    void unsafeFoldersAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir program, temp, elsewhere;
        const NoRuntimeFolder noRuntime(temp.path());
        const QString own = ownFolder(temp.path());
        // Qt's permission values: 0x7755 gives owner and user everything and group and others read
        // and enter. 0x7777 gives every account full access.
        if (kind == QLatin1String("open runtime")) {
            QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::Permissions(0x7755)));
            qputenv("XDG_RUNTIME_DIR", elsewhere.path().toLocal8Bit());
        } else if (kind == QLatin1String("open own")) {
            QVERIFY(QDir().mkpath(own));
            QVERIFY(QFile::setPermissions(own, QFile::Permissions(0x7777)));
        } else {
            // Puts a link where the own folder would be, pointing at a folder the channel must not
            // use.
            QVERIFY(QFile::link(elsewhere.path(), own));
        }
        InstanceChannel channel(program.path());
        if (reason.isEmpty()) {
            // An open runtime folder is passed over, and the socket goes to the account's own
            // folder.
            QCOMPARE(QFileInfo(channel.serverName()).path(), own);
            return;
        }
        // A refused folder leaves the server name empty. Handing over and listening both fail, as
        // the lines below check.
        QVERIFY(channel.serverName().isEmpty());
        QVERIFY2(channel.errorString().contains(reason), qPrintable(channel.errorString()));
        QCOMPARE(channel.handToRunning({QStringLiteral("/tmp/f.sld")}, 500), InstanceChannel::Handed::NoneRunning);
        QVERIFY(!channel.listen());
        // QDir::System lists sockets too, so an empty list shows that nothing was created in the
        // link's target.
        QVERIFY(QDir(elsewhere.path()).entryList(QDir::System | QDir::Files).isEmpty());
    }

    void peerCheckKnowsTheAccount()
    {
        QTemporaryDir temp;
        QLocalServer server;
        // A bare Qt server, independent of InstanceChannel, so the peer check is tested on its
        // own.
        QVERIFY(server.listen(temp.filePath(QStringLiteral("peer"))));
        QLocalSocket client;
        client.connectToServer(server.fullServerName());
        QVERIFY(client.waitForConnected(2000));
        QVERIFY(server.waitForNewConnection(2000));
        QLocalSocket* accepted = server.nextPendingConnection();
        // Both ends of a connection made inside this process belong to this account, whichever end
        // is asked.
        QVERIFY(InstanceChannelPlatform::peerIsThisUser(client.socketDescriptor()));
        QVERIFY(InstanceChannelPlatform::peerIsThisUser(accepted->socketDescriptor()));
        // Whatever is no connected socket has no peer to trust.
        QVERIFY(!InstanceChannelPlatform::peerIsThisUser(-1));
        QFile plain(temp.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // A regular file's descriptor is refused just like an invalid one.
        QVERIFY(!InstanceChannelPlatform::peerIsThisUser(plain.handle()));
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instance_channel.moc"
