/*
 * Drives the tamsel-export binary against a scratch program folder whose data/history.db holds the
 * run history. initTestCase saves four good records, three on board PB-200 and one on PB-300, plus
 * one unreadable file. The tests run in declaration order and depend on it: catalogTwiceAddsOnce
 * fills the history, historyListsTheFilteredRuns and spcOfOneBoardsPeak read what it added, and
 * spcCountsEachKindOfPointOutside catalogues its own PB-500 runs from file/spc. Each check goes by
 * exit code and by the text or JSON the command prints.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "records/known_runs.h"
#include "records/record_file.h"
#include "support/export_process.h"

// tamsel-export catalog, history and spc on a program folder with no [History] section:
// the run history is its data/history.db.
class TestHistoryExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

    using Result = ExportRun;

    // Every command runs with the scratch folder as its program folder, so all of them share the
    // one history.
    Result run(const QStringList& args) { return runExport(args, m_program.path()); }

    // A run on board PB-200 whose peak is `peak` (°C), recorded on day `day`.
    void writeRecord(const QString& name, double peak, const QString& board = QStringLiteral("PB-200"), int day = 0)
    {
        Recording r;
        r.header.sampleInterval = 1;
        // 200 samples one interval apart, shifted by peak - 225: where the trapezoid gives 225
        // this run gives `peak`, and every other sample moves by the same amount.
        r.samples = KnownRuns::build(200, 1, [peak](int i) { return KnownRuns::trapezoid(i) - 225 + peak; });
        OperatorInputs in;
        in.boardName = board;
        in.operatorName = QStringLiteral("Li Wei");
        QString error;
        QVERIFY2(SaveRecord(r, m_program.filePath(QStringLiteral("file/") + name), in, 45000.5 + day, &error),
                 qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_program.path()).mkpath(QStringLiteral("data")));
        // Made empty here and filled only by spcCountsEachKindOfPointOutside, which catalogues it
        // on its own.
        QVERIFY(QDir(m_program.path()).mkpath(QStringLiteral("file/spc")));
        writeRecord(QStringLiteral("a.sld"), 240);
        writeRecord(QStringLiteral("b.sld"), 244);
        writeRecord(QStringLiteral("c.sld"), 245);
        writeRecord(QStringLiteral("d.sld"), 230, QStringLiteral("PB-300"));
        QFile damaged(m_program.filePath(QStringLiteral("file/damaged.sld")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a record");
    }

    void catalogTwiceAddsOnce()
    {
        const QString folder = m_program.filePath(QStringLiteral("file"));
        const Result first = run({QStringLiteral("catalog"), folder});
        QCOMPARE(first.exitCode, 1); // the damaged file
        QCOMPARE(first.out, QByteArray("4 added, 0 already in the run history, 1 unreadable\n"));
        QVERIFY(first.err.contains("damaged.sld"));
        // The same folder again adds nothing: the four runs are already there and the damaged file
        // is still unreadable.
        const Result second = run({QStringLiteral("catalog"), folder});
        QCOMPARE(second.out, QByteArray("0 added, 4 already in the run history, 1 unreadable\n"));
    }

    void historyListsTheFilteredRuns()
    {
        // Relies on catalogTwiceAddsOnce having run first: a.sld, b.sld and c.sld are the three
        // PB-200 runs.
        const Result json = run(
            {QStringLiteral("history"), QStringLiteral("--board"), QStringLiteral("PB-200"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonArray runs = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(runs.size(), 3);
        const QJsonObject run0 = runs.at(0).toObject();
        QCOMPARE(run0.value(QStringLiteral("operator")).toString(), QStringLiteral("Li Wei"));
        QVERIFY(run0.value(QStringLiteral("figures")).toObject().value(QStringLiteral("peak")).isDouble());
        const Result csv = run({QStringLiteral("history"), QStringLiteral("--csv")});
        QCOMPARE(csv.exitCode, 0);
        // Five lines: a header and the four catalogued runs, since the unfiltered list includes
        // the PB-300 run and the damaged file never entered the history.
        const QList<QByteArray> lines = csv.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.first().startsWith("id,station,date,operator,board"));
    }

    void spcOfOneBoardsPeak()
    {
        const Result r = run({QStringLiteral("spc"), QStringLiteral("--figure"), QStringLiteral("peak"),
                              QStringLiteral("--board"), QStringLiteral("PB-200"), QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("count")).toInt(), 3);
        // Mean of the three PB-200 peaks: 729 / 3 = 243.
        QCOMPARE(o.value(QStringLiteral("mean")).toDouble(), (240 + 244 + 245) / 3.0);
        QCOMPARE(o.value(QStringLiteral("upperSpecLimit")).toDouble(), 250.0); // the default window
        QVERIFY(o.value(QStringLiteral("cpk")).isDouble());
    }

    // The points outside, counted as an engineer reads the chart: values beyond the control
    // limits, moving ranges beyond theirs, values beyond the process window (235..250 °C),
    // each on its own. Mean 245.5, moving ranges average 3.36: control limits 236.55 and
    // 254.45 (the three 236s below), the ranges' limit 10.99 (the jump of 13 above).
    void spcCountsEachKindOfPointOutside()
    {
        const QList<double> peaks = {236, 236, 236, 249, 251, 249, 242, 241, 251, 252, 252, 251};
        // Named run00 to run11 and recorded on days 10 to 21, so their dates follow the list;
        // board PB-500 keeps the earlier runs out of these statistics.
        for (int i = 0; i < peaks.size(); ++i)
            writeRecord(QStringLiteral("spc/run%1.sld").arg(i, 2, 10, QLatin1Char('0')), peaks[i],
                        QStringLiteral("PB-500"), 10 + i);
        // Exit 0 here, since file/spc holds no damaged file.
        QCOMPARE(run({QStringLiteral("catalog"), m_program.filePath(QStringLiteral("file/spc"))}).exitCode, 0);
        const Result r = run({QStringLiteral("spc"), QStringLiteral("--figure"), QStringLiteral("peak"),
                              QStringLiteral("--board"), QStringLiteral("PB-500"), QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("count")).toInt(), 12);
        QCOMPARE(o.value(QStringLiteral("outsideControlLimits")).toInt(), 3);
        QCOMPARE(o.value(QStringLiteral("movingRangesOutsideLimit")).toInt(), 1);
        // Five values lie above 250 (251, 251, 252, 252, 251); the three 236s are inside the
        // window though outside the control limits.
        QCOMPARE(o.value(QStringLiteral("outsideWindow")).toInt(), 5);
    }

    // Each row breaks one rule of the command line: a --from date in a form the command refuses, a
    // limit of 0, history with no output format, spc with no figure or an unknown one, and catalog
    // with no folder; each must exit with status 2.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("date") << QStringList{QStringLiteral("history"), QStringLiteral("--from"),
                                             QStringLiteral("1.3.2024"), QStringLiteral("--csv")};
        QTest::newRow("limit") << QStringList{QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("0"),
                                              QStringLiteral("--json")};
        QTest::newRow("no format") << QStringList{QStringLiteral("history")};
        QTest::newRow("no figure") << QStringList{QStringLiteral("spc"), QStringLiteral("--json")};
        QTest::newRow("unknown figure") << QStringList{QStringLiteral("spc"), QStringLiteral("--figure"),
                                                       QStringLiteral("height"), QStringLiteral("--json")};
        QTest::newRow("no folder") << QStringList{QStringLiteral("catalog")};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run(args).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "test_history_export.moc"
