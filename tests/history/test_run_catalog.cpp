/*
 * Tests RunCatalog, the run history store, on an SQLite file and on a PostgreSQL server started
 * for this process, most tests running once per backend through the backends() data rows. init
 * wipes both before every test, so each starts from an empty history. Tests add HistoryFixture
 * entries and check what runs(), count(), heatCycles() and figureSeries() return, along with
 * schema migration, refusal of newer or damaged databases and file permissions. The same binary
 * also serves as the writer process for the concurrency test: main hands a --write-runs command
 * line to writeRuns instead of QtTest.
 */
#include <iterator>

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "history/run_catalog.h"
#include "history_fixture.h"

// The catalogue against SQLite and against a real PostgreSQL server: each test runs on both.
class TestRunCatalog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // An upTo below SchemaVersion makes the catalog create an older schema, which the migration
    // tests then reopen at the current version; the error goes to the log so that a failed QVERIFY
    // shows why.
    bool open(RunCatalog& c, const QString& backend, int upTo = RunCatalog::SchemaVersion)
    {
        const bool ok = backend == QLatin1String("sqlite")
                            ? c.openFile(m_dir.filePath(QStringLiteral("history.db")), upTo)
                            : c.openServer(HistoryFixture::serverSettings(), 5, upTo);
        if (!ok)
            qWarning() << c.errorString();
        return ok;
    }

    // Data rows shared by every two-backend test; each test's _data slot only calls this.
    void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

private slots:
    // Each test program gets its own server for its whole run; startServer also sets
    // TAMSEL_TEST_PG_DIR, which the writer processes inherit.
    void initTestCase() { HistoryFixture::startServer(); }
    void cleanupTestCase() { HistoryFixture::removeServer(); }

    void init()
    {
        // The companion files are removed along with the database so the next open starts from
        // nothing on disk; clearServer does the same for the server's tables.
        QFile::remove(m_dir.filePath(QStringLiteral("history.db")));
        QFile::remove(m_dir.filePath(QStringLiteral("history.db-wal")));
        QFile::remove(m_dir.filePath(QStringLiteral("history.db-shm")));
        HistoryFixture::clearServer();
    }

    void migratesOldSchemaKeepingRuns_data() { backends(); }
    void migratesOldSchemaKeepingRuns()
    {
        QFETCH(QString, backend);
        RunEntry first = HistoryFixture::entry(1);
        {
            // The catalog opened at version 1 is closed at the end of this block, before the same
            // database is opened at the current version.
            RunCatalog c;
            QVERIFY(open(c, backend, 1));
            QCOMPARE(c.schemaVersion(), 1);
            QCOMPARE(c.add(first), RunCatalog::Added::Added);
        }
        RunCatalog c;
        QVERIFY(open(c, backend));
        QCOMPARE(c.schemaVersion(), RunCatalog::SchemaVersion);
        const QList<RunEntry> runs = c.runs({});
        QCOMPARE(runs.size(), 1);
        // Migration must keep the run field for field.
        QCOMPARE(runs.first(), first);
        // Opened again: nothing to do, nothing lost.
        RunCatalog again;
        QVERIFY(open(again, backend));
        QCOMPARE(again.count({}), 1);
    }

    // A history of the version before the serial and date index: opened, given the index,
    // runs and their heat cycles as they were.
    void migratesToSerialDateIndexKeepingCycles_data() { backends(); }
    void migratesToSerialDateIndexKeepingCycles()
    {
        QFETCH(QString, backend);
        {
            RunCatalog c;
            QVERIFY(open(c, backend, 2));
            for (int n = 0; n < 4; ++n) {
                // All four runs share serial SN-1; run 2 has no reference, so its cycle counts
                // every run of the board up to it: runs 0, 1 and itself make 3, while run 3 is the
                // third U7 run.
                RunEntry e =
                    HistoryFixture::entry(n, QStringLiteral("SN-1"), n == 2 ? QString() : QStringLiteral("U7"));
                QCOMPARE(c.add(e), RunCatalog::Added::Added);
            }
        }
        RunCatalog c;
        QVERIFY(open(c, backend));
        QCOMPARE(c.schemaVersion(), 3);
        // Raw SQL on the catalog's own connection checks that migration created the index, using
        // the system table each backend keeps.
        QSqlQuery q(QSqlDatabase::database(c.connectionName()));
        QVERIFY(
            q.exec(backend == QLatin1String("sqlite")
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'runs_by_serial_date'")
                       : QStringLiteral("SELECT indexname FROM pg_indexes WHERE indexname = 'runs_by_serial_date'")));
        QVERIFY(q.next());
        QList<int> cycles;
        for (const RunEntry& e : c.runs({}))
            cycles.prepend(e.heatCycle);
        QCOMPARE(cycles, (QList<int>{1, 2, 3, 3})); // the run without a reference is the board's third
    }

    // Serials are what a scanner typed: quotes, backslashes, commas, braces and any script
    // reach the heat cycles as they are, and a serial never counts another's runs.
    void heatCyclesOfAnySerial_data() { backends(); }
    void heatCyclesOfAnySerial()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        // Six serials differing by quotes, a backslash, letters beyond ASCII, case, a leading
        // space or the text NULL; each is added twice with rising entry numbers, so the six newest
        // runs are the second round and each must be cycle 2, which fails if any two serials are
        // counted together.
        const QStringList serials = {QStringLiteral("SN\"7\\\\,{x}"), QStringLiteral("板-7 ü"), QStringLiteral("SN-7"),
                                     QStringLiteral("sn-7"),          QStringLiteral(" SN-7"),  QStringLiteral("NULL")};
        int n = 0;
        for (int round = 1; round <= 2; ++round)
            for (const QString& serial : serials) {
                RunEntry e = HistoryFixture::entry(n++, serial, QStringLiteral("U1"));
                QCOMPARE(c.add(e), RunCatalog::Added::Added);
            }
        RunFilter newest;
        newest.limit = int(serials.size());
        const QList<RunEntry> runs = c.runs(newest);
        QCOMPARE(runs.size(), serials.size());
        for (const RunEntry& e : runs)
            QVERIFY2(e.heatCycle == 2, qPrintable(e.serial));
    }

    void refusesSchemaOfNewerProgram_data() { backends(); }
    void refusesSchemaOfNewerProgram()
    {
        QFETCH(QString, backend);
        {
            RunCatalog c;
            QVERIFY(open(c, backend));
            RunEntry e = HistoryFixture::entry(1);
            QCOMPARE(c.add(e), RunCatalog::Added::Added);
            QSqlQuery q(QSqlDatabase::database(c.connectionName(), false));
            // Marks the schema as one this program does not know; the block closes the catalog
            // before it is reopened.
            QVERIFY(q.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
        }
        RunCatalog c;
        QVERIFY(!open(c, backend));
        QVERIFY2(c.errorString().contains(QLatin1String("newer Tamsel")), qPrintable(c.errorString()));
        QVERIFY(!c.isOpen());
    }

    void damagedFileIsReportedAndKept()
    {
        const QString path = m_dir.filePath(QStringLiteral("history.db"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray garbage(8192, 'x');
        f.write(garbage);
        f.close();
        RunCatalog c;
        // 8 KiB that is no SQLite database: openFile must fail and leave these bytes exactly as
        // they were rather than replace the file.
        QVERIFY(!c.openFile(path));
        QVERIFY(!c.errorString().isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
    }

    // The station folder is shared by the operators' group: the program's umask leaves the
    // group writing, and the history file and its companions follow it.
    void newFileIsWritableByTheGroup()
    {
        const QString path = m_dir.filePath(QStringLiteral("history.db"));
        // Only the bits for others are masked, so files created now may be group-writable; the old
        // mask is restored right after opening so the rest of the test is unaffected.
        const mode_t before = umask(S_IRWXO);
        RunCatalog c;
        const bool opened = c.openFile(path);
        umask(before);
        QVERIFY2(opened, qPrintable(c.errorString()));
        RunEntry run = HistoryFixture::entry(1);
        QVERIFY2(c.add(run) == RunCatalog::Added::Added, qPrintable(c.errorString()));
        // After one add the write-ahead log and shared-memory files exist too, and each must carry
        // the same group-write and no-other-read permissions.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QFileInfo info(path + QLatin1String(suffix));
            QVERIFY2(info.exists(), qPrintable(info.filePath()));
            QVERIFY2(info.permissions() & QFile::WriteGroup, qPrintable(info.filePath()));
            QVERIFY2(!(info.permissions() & QFile::ReadOther), qPrintable(info.filePath()));
        }
    }

    void everyFieldComesBack_data() { backends(); }
    void everyFieldComesBack()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        RunEntry full = HistoryFixture::entry(3);
        full.operatorName = QStringLiteral("王芳"); // texts beyond ASCII
        // No serial and no reference, then set to Fahrenheit and stripped of outcome, verdict,
        // window index, soak time and date, so each empty value must also read back as empty.
        RunEntry sparse = HistoryFixture::entry(4, QString(), QString());
        sparse.celsius = false;
        sparse.outcome.clear();
        sparse.verdict.clear();
        sparse.windowIndex.reset();
        sparse.figures[size_t(ProcessFigure::SoakTime)].reset();
        sparse.recordedAt = QDateTime();
        for (RunEntry* e : {&full, &sparse})
            QVERIFY2(c.add(*e) == RunCatalog::Added::Added, qPrintable(c.errorString()));
        // add() gives each stored entry an id above zero.
        QVERIFY(full.id > 0 && sparse.id > 0);
        const QList<RunEntry> runs = c.runs({});
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0), full); // newest first; a run without a date last
        QCOMPARE(runs.at(1), sparse);
        QCOMPARE(RunEntry::fromJson(full.toJson()), full);

        // The same file of the same station again (a second catalogue run, a resend): one row.
        RunEntry twice = HistoryFixture::entry(3);
        // Identical to full, station included, so it is refused as already there; changing only
        // the station makes it a new row, the third.
        QCOMPARE(c.add(twice), RunCatalog::Added::AlreadyThere);
        twice.station = QStringLiteral("Bench 2");
        QCOMPARE(c.add(twice), RunCatalog::Added::Added);
        QCOMPARE(c.count({}), 3);
    }

    // The window's list reads fewer columns: what it shows is the full run's, field by
    // field, and the rest stays empty rather than taken from a wrong column.
    void listFieldsAreTheFullRunsFields_data() { backends(); }
    void listFieldsAreTheFullRunsFields()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        for (int n = 0; n < 3; ++n) {
            // Three runs with two serials and distinct references; run 1 is in Fahrenheit and run
            // 2 has no outcome, so those columns must land in the right fields of the list.
            RunEntry e = HistoryFixture::entry(n, QStringLiteral("SN-%1").arg(n % 2), QStringLiteral("U%1").arg(n));
            e.celsius = n != 1;
            e.outcome = n == 2 ? QString() : QStringLiteral("removed");
            QCOMPARE(c.add(e), RunCatalog::Added::Added);
        }
        const QList<RunEntry> full = c.runs({});
        const QList<RunEntry> listed = c.runs({}, RunCatalog::Fields::List);
        QCOMPARE(listed.size(), full.size());
        for (qsizetype i = 0; i < full.size(); ++i) {
            // The expected list entry is the full run with every field the list does not read
            // cleared; the heat cycle is compared on its own as well.
            RunEntry shown = full[i];
            shown.contentHash.clear();
            shown.sampleInterval = 0;
            shown.sampleCount = 0;
            shown.profile = QJsonObject();
            shown.window = QJsonObject();
            for (ProcessFigure f : kProcessFigures)
                if (f != ProcessFigure::Peak)
                    shown.figures[size_t(f)].reset();
            QCOMPARE(listed[i], shown);
            QCOMPARE(listed[i].heatCycle, full[i].heatCycle);
        }
    }

    void filtersTakeTheirRuns_data() { backends(); }
    void filtersTakeTheirRuns()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        for (int n = 0; n < 10; ++n) { // dates 1..10 March
            RunEntry e = HistoryFixture::entry(n, n < 4 ? QStringLiteral("SN-A") : QStringLiteral("SN-B"));
            if (n == 9)
                e.verdict = QStringLiteral("fail");
            QCOMPARE(c.add(e), RunCatalog::Added::Added);
        }
        RunFilter dates;
        dates.from = QDate(2024, 3, 3);
        dates.to = QDate(2024, 3, 5); // the whole last day counts
        // Days 3 to 5 take runs 2, 3 and 4; runs 0 to 3 carry SN-A; only run 9 failed, and it is
        // also the newest, on day 10.
        QCOMPARE(c.count(dates), 3);
        RunFilter serial;
        serial.serial = QStringLiteral("SN-A");
        QCOMPARE(c.count(serial), 4);
        RunFilter failed;
        failed.verdict = QStringLiteral("fail");
        QCOMPARE(c.runs(failed).size(), 1);
        RunFilter newest;
        newest.limit = 2;
        const QList<RunEntry> two = c.runs(newest);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.first().recordedAt.date(), QDate(2024, 3, 10));
    }

    void countsHeatCycles_data() { backends(); }
    void countsHeatCycles()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        int n = 0;
        for (const auto& [serial, ref] :
             {std::pair{"SN-1", "U7"}, {"SN-1", "U7"}, {"SN-1", "U7"}, {"SN-1", "U8"}, {"SN-2", "U7"}}) {
            RunEntry e = HistoryFixture::entry(n++, QLatin1String(serial), QLatin1String(ref));
            QCOMPARE(c.add(e), RunCatalog::Added::Added);
        }
        QCOMPARE(c.heatCycles(QStringLiteral("SN-1"), QStringLiteral("U7")), 3);
        // Spaces around the serial are ignored, and an empty reference counts every run of the
        // serial: three U7 and one U8 make 4.
        QCOMPARE(c.heatCycles(QStringLiteral(" SN-1 "), QString()), 4); // the whole board
        QCOMPARE(c.heatCycles(QStringLiteral("SN-3"), QString()), 0);
        QCOMPARE(c.heatCycles(QString(), QStringLiteral("U7")), 0); // no serial, no board to count
    }

    // The list gives each run its heat cycle: by date over every station's runs of the serial
    // (and reference), whatever the filter and limit leave out.
    void listedRunsCarryTheirHeatCycle_data() { backends(); }
    void listedRunsCarryTheirHeatCycle()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        // Station, serial, reference, day of the date, and the heat cycle the list must give that
        // run.
        struct Run
        {
            const char* station;
            const char* serial;
            const char* reference;
            int day;
            int cycle;
        };
        // Added out of date order, as a queue sent late adds them.
        const Run runs[] = {
            {"Bench 2", "SN-1", "U7", 3, 2}, {"Bench 1", "SN-1", "U7", 1, 1}, {"Bench 1", "SN-1", "U8", 2, 1},
            {"Bench 2", "SN-1", "U7", 5, 3}, {"Bench 1", "", "U7", 4, 0},     {"Bench 2", "SN-1", "", 6, 5},
            {"Bench 1", "SN-2", "U7", 4, 1},
        };
        // SN-1/U7 runs fall on days 1, 3 and 5 across both benches, giving cycles 1, 2 and 3; the
        // run with no serial gets 0; SN-1 with no reference on day 6 counts all five SN-1 runs up
        // to it.
        QHash<QString, int> expected;
        for (int n = 0; n < int(std::size(runs)); ++n) {
            RunEntry e = HistoryFixture::entry(n, QLatin1String(runs[n].serial), QLatin1String(runs[n].reference));
            e.station = QLatin1String(runs[n].station);
            e.recordedAt = QDateTime(QDate(2024, 3, runs[n].day), QTime(9, 0));
            QCOMPARE(c.add(e), RunCatalog::Added::Added);
            expected.insert(e.filePath, runs[n].cycle);
        }
        auto cycles = [&](const RunFilter& f) {
            QHash<QString, int> got;
            for (const RunEntry& e : c.runs(f))
                got.insert(e.filePath, e.heatCycle);
            return got;
        };
        QCOMPARE(cycles({}), expected);

        // Bench 2 holds runs 0, 3 and 5, whose cycles still count Bench 1's runs; with limit 1
        // only the newest, run 5 on day 6, remains.
        RunFilter second;
        second.station = QStringLiteral("Bench 2");
        QHash<QString, int> ofSecond;
        for (int n : {0, 3, 5})
            ofSecond.insert(QStringLiteral("/runs/run%1.sld").arg(n), runs[n].cycle);
        QCOMPARE(cycles(second), ofSecond);
        second.limit = 1;
        QCOMPARE(cycles(second), (QHash<QString, int>{{QStringLiteral("/runs/run5.sld"), 5}}));
        // The last cycle listed is the count Begin shows.
        QCOMPARE(c.heatCycles(QStringLiteral("SN-1"), QStringLiteral("U7")), 3);
    }

    void figureSeriesInCelsius_data() { backends(); }
    void figureSeriesInCelsius()
    {
        QFETCH(QString, backend);
        RunCatalog c;
        QVERIFY(open(c, backend));
        RunEntry celsius = HistoryFixture::entry(1);
        celsius.figures[size_t(ProcessFigure::Peak)] = 245;
        RunEntry fahrenheit = HistoryFixture::entry(2);
        fahrenheit.celsius = false;
        fahrenheit.figures[size_t(ProcessFigure::Peak)] = 482;        // 250 °C
        fahrenheit.figures[size_t(ProcessFigure::HeatingRate)] = 4.5; // 2.5 °C/s
        RunEntry none = HistoryFixture::entry(3);
        none.figures[size_t(ProcessFigure::Peak)].reset();
        for (RunEntry* e : {&celsius, &fahrenheit, &none})
            QCOMPARE(c.add(*e), RunCatalog::Added::Added);
        // Fahrenheit runs are converted: a temperature by (482 - 32) × 5/9 = 250, a rate by 4.5 ×
        // 5/9 = 2.5 with no offset; entry 1's date comes before entry 2's.
        const QList<RunCatalog::Point> peaks = c.figureSeries(ProcessFigure::Peak, {});
        QCOMPARE(peaks.size(), 2); // oldest first, the run without a peak left out
        QCOMPARE(peaks.at(0).value, 245.0);
        QCOMPARE(peaks.at(1).value, 250.0);
        QCOMPARE(c.figureSeries(ProcessFigure::HeatingRate, {}).at(1).value, 2.5);
    }

    // Ten programs write at once, each opening the database itself (the first ones make the
    // tables while others wait); five runs are written by every one of them.
    void tenWritersLoseNothingAndDoubleNothing_data() { backends(); }
    void tenWritersLoseNothingAndDoubleNothing()
    {
        QFETCH(QString, backend);
        // Each writer adds 15 runs of its own and 5 that all writers share, so the history must
        // end with 10 × 15 + 5 = 155 rows and as many distinct content hashes.
        constexpr int writers = 10;
        constexpr int own = 15;
        constexpr int shared = 5;
        QList<QProcess*> processes;
        for (int w = 0; w < writers; ++w) {
            auto* p = new QProcess(this);
            // The writers' stderr passes through to this test's output, where their warnings
            // explain a failure.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--write-runs"), backend, m_dir.filePath(QStringLiteral("history.db")),
                      QString::number(w), QString::number(own), QString::number(shared)});
            processes << p;
        }
        for (QProcess* p : processes) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        RunCatalog c;
        QVERIFY(open(c, backend));
        QCOMPARE(c.count({}), writers * own + shared);
        QSqlQuery q(QSqlDatabase::database(c.connectionName(), false));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(DISTINCT content_hash) FROM runs")) && q.next());
        QCOMPARE(q.value(0).toInt(), writers * own + shared);
    }
};

// The writer of tenWritersLoseNothingAndDoubleNothing, run as a process of its own.
static int writeRuns(const QStringList& args)
{
    // The command line is program, --write-runs, backend, database file, writer number, own count
    // and shared count, as the test builds it.
    const QString backend = args.at(2);
    const int writer = args.at(4).toInt();
    const int own = args.at(5).toInt();
    const int shared = args.at(6).toInt();
    RunCatalog c;
    const bool opened =
        backend == QLatin1String("sqlite") ? c.openFile(args.at(3)) : c.openServer(HistoryFixture::serverSettings());
    if (!opened) {
        qWarning() << c.errorString();
        return 1;
    }
    for (int i = 0; i < own + shared; ++i) {
        // Own runs use entry numbers 1000 × (writer + 1) + i, which differ between writers and
        // from the shared 15..19; the shared ones use the same numbers, and so the same hashes, in
        // every writer.
        RunEntry e = i < own ? HistoryFixture::entry(1000 * (writer + 1) + i) : HistoryFixture::entry(i);
        // AlreadyThere is expected for shared runs that another writer stored first; only a
        // failure ends the writer with status 1.
        if (c.add(e) == RunCatalog::Added::Failed) {
            qWarning() << c.errorString();
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly seven arguments starting with --write-runs mark a writer started by the test; any
    // other command line runs the tests.
    if (args.size() == 7 && args.at(1) == QLatin1String("--write-runs"))
        return writeRuns(args);
    TestRunCatalog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_run_catalog.moc"
