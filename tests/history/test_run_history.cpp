/*
 * Tests RunHistory, which saves runs to a local file and, when server settings are given, also
 * queues them for the test server that HistoryFixture starts once for the whole class. init
 * deletes the local file and clears the server before every test, so each case starts with no runs
 * anywhere. The cases cover saving without a server and saving a recording file with its trace.
 * They also cover an unwritable path, runs queued while the server is stopped, a resend after a
 * lost answer, and refusal of a password file that others can read.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "history/run_history.h"
#include "records/known_runs.h"
#include "records/record_file.h"
#include "history_fixture.h"

// The program's side of the history: saving never waits for the server, the queue, and the
// heat cycles asked before Begin.
class TestRunHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The temporary directory lives as long as the test object, so this path is shared by every
    // test and must be emptied in init.
    QString localFile() const { return m_dir.filePath(QStringLiteral("history.db")); }

    // Returns -1 when the server cannot be opened, so a QTRY comparison against a count keeps
    // retrying instead of failing at once.
    int onServer()
    {
        RunCatalog c;
        if (!c.openServer(HistoryFixture::serverSettings()))
            return -1;
        return c.count({});
    }

private slots:
    void initTestCase() { HistoryFixture::startServer(); }
    void cleanupTestCase() { HistoryFixture::removeServer(); }

    void init()
    {
        // The empty suffix is the file itself; the -wal and -shm files beside it go too, so
        // nothing from an earlier test is left.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(localFile() + QLatin1String(suffix));
        HistoryFixture::clearServer();
    }

    void withoutServerTheLocalFileIsTheHistory()
    {
        // No server settings: the local file is the only store and nothing is ever queued.
        HistorySettings s;
        s.station = QStringLiteral("Bench 9");
        RunHistory h(localFile(), s);
        QString error;
        QVERIFY2(h.save(HistoryFixture::entry(1), &error), qPrintable(error));
        QVERIFY(h.save(HistoryFixture::entry(2), &error));
        QVERIFY(h.save(HistoryFixture::entry(2), &error)); // saved again: still one run
        QCOMPARE(h.waiting(), 0);
        RunCatalog c;
        QVERIFY(h.openCatalogue(c, &error));
        const QList<RunEntry> runs = c.runs({});
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.first().station, QStringLiteral("Bench 9"));
        // Two distinct runs count as two heat cycles, the repeated entry 2 adds none, and
        // stationOnly stays false because the local file is the whole history here.
        const RunHistory::Cycles cycles = h.heatCycles(QStringLiteral("SN-1234"), QStringLiteral("U7"));
        QCOMPARE(cycles.count, 2);
        QVERIFY(!cycles.stationOnly);
    }

    // The save path's one call: the file read back, its figures and the bench's trace.
    void savedRecordBecomesARun()
    {
        Recording r;
        r.header.sampleInterval = 1;
        r.samples = KnownRuns::build(200, 1, KnownRuns::trapezoid);
        OperatorInputs in;
        in.boardName = QStringLiteral("PB-200");
        const QString path = m_dir.filePath(QStringLiteral("run.sld"));
        QString error;
        // SaveRecord writes the recording to disk first; saveRecord below reads that same file
        // back by its path.
        QVERIFY2(SaveRecord(r, path, in, 45000.5, &error), qPrintable(error));
        HistorySettings s;
        s.station = QStringLiteral("Bench 2");
        RunHistory h(localFile(), s);
        const RunTrace trace{QStringLiteral("SN-77"), QStringLiteral("U7"), QStringLiteral("reflowed")};
        QVERIFY2(h.saveRecord(r, path, ProcessWindow(), trace, &error), qPrintable(error));
        // A path with no file fails and adds no run, which is why the catalogue still holds
        // exactly one.
        QVERIFY(!h.saveRecord(r, m_dir.filePath(QStringLiteral("gone.sld")), ProcessWindow(), trace, &error));
        RunCatalog c;
        QVERIFY(h.openCatalogue(c, &error));
        const QList<RunEntry> runs = c.runs({});
        QCOMPARE(runs.size(), 1);
        const RunEntry& e = runs.first();
        QCOMPARE(e.board, QStringLiteral("PB-200"));
        QCOMPARE(e.serial, QStringLiteral("SN-77"));
        QCOMPARE(e.outcome, QStringLiteral("reflowed"));
        QCOMPARE(e.figure(ProcessFigure::Peak), std::optional<double>(225));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The stored hash must match the bytes actually on disk, not the in-memory recording.
        QCOMPARE(e.contentHash, RunEntry::hashOf(f.readAll()));
        QCOMPARE(RunHistory::waitingText(0), QString());
        QCOMPARE(RunHistory::waitingText(3), QStringLiteral("history: 3 runs waiting"));
    }

    void unwritableLocalFileIsReported()
    {
        HistorySettings s;
        // The folder does not exist, so the first save must fail and fill the error text.
        RunHistory h(m_dir.filePath(QStringLiteral("no-such-folder/history.db")), s);
        QString error;
        QVERIFY(!h.save(HistoryFixture::entry(1), &error));
        QVERIFY(!error.isEmpty());
    }

    // The server stops in the middle of a session: runs queue, the station keeps working,
    // and once the server is back every queued run arrives exactly once.
    void serverStoppedMidSessionGetsEveryRunOnce()
    {
        RunHistory h(localFile(), HistoryFixture::serverSettings());
        QString error;
        for (int n = 1; n <= 2; ++n)
            QVERIFY2(h.save(HistoryFixture::entry(n), &error), qPrintable(error));
        // Sending happens in the background, so the count is polled for up to 60 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(onServer(), 2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(h.waiting(), 0, 60000);

        HistoryFixture::serverControl(QStringLiteral("stop"));
        // The spy is attached after the stop, so it sees only problems from the outage.
        QSignalSpy problems(&h, &RunHistory::serverProblem);
        for (int n = 3; n <= 5; ++n)
            QVERIFY2(h.save(HistoryFixture::entry(n), &error), qPrintable(error));
        // save returns without waiting for the server: the three new runs sit in the queue.
        QCOMPARE(h.waiting(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!problems.isEmpty() && !problems.last().first().toString().isEmpty(), 60000);
        const RunHistory::Cycles offline = h.heatCycles(QStringLiteral("SN-1234"), QStringLiteral("U7"));
        // With the server down, the count comes from the local file, five runs, and stationOnly
        // marks it as this station's view alone.
        QCOMPARE(offline.count, 5); // this station's own runs
        QVERIFY(offline.stationOnly);

        HistoryFixture::serverControl(QStringLiteral("start"));
        // Sends the queue at once rather than waiting for the next retry.
        h.sendNow();
        QTRY_COMPARE_WITH_TIMEOUT(h.waiting(), 0, 60000);
        QCOMPARE(onServer(), 5);
        RunCatalog server;
        QVERIFY(server.openServer(HistoryFixture::serverSettings()));
        QCOMPARE(server.heatCycles(QStringLiteral("SN-1234"), QStringLiteral("U7")), 5);
    }

    // The server stored a run but its answer was lost: the run is still queued and sent
    // again, and the server keeps one.
    void runSentTwiceIsStoredOnce()
    {
        RunCatalog server;
        QVERIFY2(server.openServer(HistoryFixture::serverSettings()), qPrintable(server.errorString()));
        RunEntry stored = HistoryFixture::entry(7);
        // Entry 7 is already on the server, as if it had been stored but the answer never came
        // back.
        QCOMPARE(server.add(stored), RunCatalog::Added::Added);
        RunCatalog local;
        QVERIFY(local.openFile(localFile()));
        QVERIFY(local.enqueue(HistoryFixture::entry(7)));
        QVERIFY(local.enqueue(HistoryFixture::entry(8)));
        QVERIFY(local.enqueue(HistoryFixture::entry(8))); // queued twice: one entry
        QCOMPARE(local.queued(), 2);
        QString error;
        // With one of the two queued runs already stored, the send must report 0 and leave the
        // error empty; the server count of 2 shows entry 7 was not stored a second time.
        QCOMPARE(RunHistory::sendQueued(local, server, &error), 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(server.count({}), 2);
    }

    void passwordFileOthersCanReadIsRefused()
    {
        HistorySettings s = HistoryFixture::serverSettings();
        s.passwordFile = m_dir.filePath(QStringLiteral("open.pw"));
        QFile f(s.passwordFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("history-test\n");
        f.close();
        // ReadOther is the permission that must make openServer refuse the file.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        RunCatalog c;
        QVERIFY(!c.openServer(s));
        QVERIFY2(c.errorString().contains(QLatin1String("owner only")), qPrintable(c.errorString()));
        // With owner-only permissions the same RunCatalog object opens, so a refused open does not
        // block a later one.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(c.openServer(s), qPrintable(c.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestRunHistory)
#include "test_run_history.moc"
