// tamsel-export compare: the comparison window's table from the command line.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "records/compare_fixture.h"
#include "support/export_process.h"

// Each check runs tamsel-export through runExport and inspects the exit code and the bytes written
// to stdout and stderr.
class TestExportCompare : public QObject
{
    Q_OBJECT

    using Run = ExportRun;

    static Run run(const QStringList& args) { return runExport(args); }

private slots:
    void initTestCase();
    void csvAndJsonRankTheRuns();
    void unreadableFilesAndTooFew();

private:
    // Kept as a member so the three records and the window file last across every slot.
    QTemporaryDir m_dir;
    QStringList m_files;
    QString m_window;
};

void TestExportCompare::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Three records with peaks 245, 231 and 241, the values the CSV rows expect for A, B and C.
    m_files = QStringList{CompareFixture::saveTriangle(m_dir.path(), QStringLiteral("A.sld"), 245),
                          CompareFixture::saveTriangle(m_dir.path(), QStringLiteral("B.sld"), 231),
                          CompareFixture::saveTriangle(m_dir.path(), QStringLiteral("C.sld"), 241)};
    // A failed save returns an empty path, which would otherwise be passed on as a file argument.
    QVERIFY(!m_files.contains(QString()));
    m_window = CompareFixture::writePeakWindow(m_dir.path());
    QVERIFY(!m_window.isEmpty());
}

void TestExportCompare::csvAndJsonRankTheRuns()
{
    // C ranks first with index 0.0 although A's peak is higher; the differences are measured
    // against the first file given, A: 241-245 = -4 for C and 231-245 = -14 for B.
    const Run csv = run(QStringList{"compare"} + m_files + QStringList{"--csv", "--window", m_window});
    QCOMPARE(csv.exitCode, 0);
    QCOMPARE(csv.err, QByteArray());
    const QList<QByteArray> lines = csv.out.split('\n');
    // The header, three rows and the empty piece after the final newline make 5 parts.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith("rank,file,unit,indexPercent,peak,peakDiff,timeToPeak,timeToPeakDiff,"));
    QVERIFY2(lines[1].startsWith("1,C.sld,C,0.0,241.0,-4.0,"), lines[1].constData());
    QVERIFY2(lines[2].startsWith("2,A.sld,C,20.0,245.0,0.0,"), lines[2].constData());
    QVERIFY2(lines[3].startsWith("3,B.sld,C,50.0,231.0,-14.0,"), lines[3].constData());

    const Run json = run(QStringList{"compare"} + m_files + QStringList{"--json", "--window", m_window});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    // array() of unparsable output is empty, so the parse error is checked as well as the size.
    const QJsonArray runs = QJsonDocument::fromJson(json.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0]["file"].toString(), QStringLiteral("C.sld"));
    QCOMPARE(runs[0]["rank"].toInt(), 1);
    QCOMPARE(runs[0]["processWindowIndex"].toDouble(), 0.0);
    QCOMPARE(runs[0]["figures"]["peak"].toDouble(), 241.0);
    QCOMPARE(runs[0]["differencesToFirst"]["peak"].toDouble(), -4.0);
    QCOMPARE(runs[2]["file"].toString(), QStringLiteral("B.sld"));
}

void TestExportCompare::unreadableFilesAndTooFew()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.sld"));
    // Two left: compared, the missing one said, status 1.
    const Run partly = run({"compare", m_files[0], missing, m_files[1], "--csv", "--window", m_window});
    QCOMPARE(partly.exitCode, 1);
    QVERIFY(partly.err.contains("missing.sld: file error!"));
    QCOMPARE(partly.out.count('\n'), 3);

    // With one readable file nothing is written to stdout and the status is still 1, as for an
    // unreadable file.
    const Run one = run({"compare", m_files[0], missing, "--csv", "--window", m_window});
    QCOMPARE(one.exitCode, 1);
    QVERIFY(one.err.contains("fewer than two record files could be read"));
    QCOMPARE(one.out, QByteArray());

    // A single file is a usage error with status 2, distinct from status 1 for unreadable files.
    const Run lone = run({"compare", m_files[0], "--csv"});
    QCOMPARE(lone.exitCode, 2);
    QVERIFY(lone.err.contains("compare: B.sld is missing"));

    // i % 3 cycles through the three records to make nine arguments, one more than the limit of 8.
    QStringList nine;
    for (int i = 0; i < 9; ++i)
        nine << m_files[i % 3];
    const Run many = run(QStringList{"compare"} + nine + QStringList{"--csv", "--window", m_window});
    QCOMPARE(many.exitCode, 2);
    QVERIFY(many.err.contains("at most 8 record files, not 9"));

    const Run help = run({"compare", "--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("compare A.sld B.sld... --csv|--json [--window CommConfig.ini]"));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication only, since nothing here needs
// widgets.
QTEST_GUILESS_MAIN(TestExportCompare)
#include "test_export_compare.moc"
