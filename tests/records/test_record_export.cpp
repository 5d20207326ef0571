/*
 * Runs the tamsel-export program from TAMSEL_BIN_DIR as a child process and checks its output,
 * messages and exit codes. The record file it works on is written once in initTestCase. The record
 * command is checked as JSON and CSV text and as PDF reports read back with the pdftotext tool;
 * the recover command is checked on journals written by RecordJournal::start. The cases expect
 * exit code 0 on success, 1 on an unreadable input, an output that can't be written or an existing
 * target, and 2 on a bad command line.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "desoldering_process.h"
#include "records/record_file.h"
#include "records/record_journal.h"
#include "records/stale_samples.h"

// Every slot shares one temporary folder and the record file m_file, which initTestCase writes
// before the others run.
class TestRecordExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jsonNamesEveryHeaderField();
    void csvHasAHeadingAndOneLinePerSample();
    void damagedFileFailsWithAMessage();
    void pdfIsTheReportOfEitherLanguage();
    void pdfFailuresExitWithAMessage();
    void pdfUsesTheTemplateOfTheProgramFolder();
    void cutFileIsSalvagedOnlyWhenAsked();
    void journalRecoveredIntoARecordFile();

private:
    int run(const QStringList& args, QByteArray* out, QByteArray* err = nullptr);
    QTemporaryDir m_dir;
    QString m_file;
};

void TestRecordExport::initTestCase()
{
    // Five samples at 0.5 s, one dot at 1 s, and operator texts with Chinese characters and
    // quotes, so the JSON must keep the UTF-8 name and escape the quotes.
    Recording r = DesolderingProcess::make(5, 0.5f);
    r.dots.append({1, 26, 25});
    OperatorInputs in;
    in.operatorName = QStringLiteral("张三");
    in.headline = QStringLiteral("say \"hi\"");
    in.profileTypeIndex = 1;
    m_file = m_dir.filePath("run.sld");
    QString error;
    // 45000.25 is the record date, which the JSON header must give back unchanged.
    QVERIFY(SaveRecord(r, m_file, in, 45000.25, &error));
}

// Returns the program's exit code, or -1 when it has not finished within 30 seconds; once it has
// finished, stdout is collected, and stderr too when err is given.
int TestRecordExport::run(const QStringList& args, QByteArray* out, QByteArray* err)
{
    QProcess p;
    p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), args);
    if (!p.waitForFinished(30000))
        return -1;
    *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitCode();
}

void TestRecordExport::jsonNamesEveryHeaderField()
{
    QByteArray out;
    QCOMPARE(run({"record", m_file, "--json"}, &out), 0);
    QJsonParseError perr;
    const QJsonObject doc = QJsonDocument::fromJson(out, &perr).object();
    QCOMPARE(perr.error, QJsonParseError::NoError);
    const QJsonObject h = doc.value("header").toObject();
    // Every header field by its JSON name; the size check below makes the list complete, so a new
    // field must be named here too.
    const char* names[] = {"version",
                           "overlayOn",
                           "overlayFromEntry",
                           "overlayTime",
                           "recordDate",
                           "operatorName",
                           "boardName",
                           "componentName",
                           "desoldering",
                           "reservedText",
                           "Orientation",
                           "ShutterX",
                           "ShutterY",
                           "Flow",
                           "T2",
                           "sensorIR",
                           "T1",
                           "T3",
                           "TL",
                           "S1",
                           "S2",
                           "S3",
                           "celsius",
                           "headline",
                           "T0",
                           "TB",
                           "sampleInterval",
                           "reserved"};
    for (const char* n : names)
        QVERIFY2(h.contains(QLatin1String(n)), n);
    QCOMPARE(h.size(), int(std::size(names)));
    QCOMPARE(h.value("version").toString(), QStringLiteral("2.1"));
    QCOMPARE(h.value("operatorName").toString(), QStringLiteral("张三"));
    QCOMPARE(h.value("headline").toString(), QStringLiteral("say \"hi\""));
    QCOMPARE(h.value("recordDate").toDouble(), 45000.25);
    QCOMPARE(h.value("T3").toDouble(), 230.0);
    QCOMPARE(h.value("sampleInterval").toDouble(), 0.5);
    const QJsonArray samples = doc.value("samples").toArray();
    QCOMPARE(samples.size(), 5);
    // At 0.5 s a sample, the fifth sample, index 4, is at 2.0 s.
    QCOMPARE(samples[4].toObject().value("time").toDouble(), 2.0);
    QCOMPARE(samples[4].toObject().value("bottomHeater").toInt(), 1);
    QCOMPARE(doc.value("dots").toArray().size(), 1);
    QCOMPARE(doc.value("dots").toArray()[0].toObject().value("tc").toDouble(), 26.0);
}

void TestRecordExport::csvHasAHeadingAndOneLinePerSample()
{
    QByteArray out;
    QCOMPARE(run({"record", "--csv", m_file}, &out), 0);
    // One heading line plus one line per sample: 1 + 5 = 6 once the last newline is trimmed.
    const QList<QByteArray> lines = out.trimmed().split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(
        lines[0],
        QByteArray("time,tc,tb,dT,fan,pump,bottomHeater,topHeater,fanInside,fanOutside,topHeaterUp,topHeaterDown"));
    // The second sample, at 0.5 s.
    QCOMPARE(lines[2], QByteArray("0.5,26,26,1,0,0,1,0,1,0,0,1"));
}

void TestRecordExport::damagedFileFailsWithAMessage()
{
    QFile f(m_dir.filePath("cut.sld"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 100 bytes is less than the 215 bytes before the first sample, so nothing of the record can
    // be read.
    f.write(QByteArray(100, '\x03'));
    f.close();
    QByteArray out, err;
    // A damaged file prints nothing on stdout and exits 1 with the file error text; a missing file
    // is named in the message.
    QCOMPARE(run({"record", f.fileName(), "--json"}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY(err.contains("file error!"));
    QCOMPARE(run({"record", m_dir.filePath("none.sld"), "--csv"}, &out, &err), 1);
    QVERIFY(err.contains("none.sld"));
}

namespace {

// The text of a PDF from the pdftotext tool, or an empty string when the tool fails or takes over
// 30 seconds, so the checks fail rather than hang.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

void TestRecordExport::pdfIsTheReportOfEitherLanguage()
{
    QByteArray out, err;
    const QString en = m_dir.filePath("en.pdf");
    QCOMPARE(run({"record", m_file, "--pdf", en}, &out, &err), 0);
    QVERIFY2(pdfText(en).contains(QStringLiteral("Desoldering")), err.constData());
    const QString zh = m_dir.filePath("zh.pdf");
    QCOMPARE(run({"record", "--lang", "zh", m_file, "--pdf", zh}, &out, &err), 0);
    QVERIFY(pdfText(zh).contains(QStringLiteral("拆焊")));
    QVERIFY(pdfText(zh).contains(QStringLiteral("张三")));

    // A template of one paragraph whose placeholders [p3] and [c1] the report fills, here with the
    // operator name and 1.
    QFile own(m_dir.filePath("own.frf"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<p>Checked: [p3] at [c1] s</p>");
    own.close();
    const QString custom = m_dir.filePath("own.pdf");
    QCOMPARE(run({"record", m_file, "--pdf", custom, "--template", own.fileName()}, &out, &err), 0);
    QCOMPARE(pdfText(custom).simplified(), QStringLiteral("Checked: 张三 at 1 s"));
}

void TestRecordExport::pdfUsesTheTemplateOfTheProgramFolder()
{
    // The program folder start-up decides (here TAMSEL_PROGRAM_DIR, for an installed program
    // the shared station folder), not the folder of the executable.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("data")));
    QFile own(folder.filePath(QStringLiteral("data/print.frf")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<p>Program folder: [p3]</p>");
    own.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMSEL_PROGRAM_DIR"), folder.path());
    p.setProcessEnvironment(env);
    const QString pdf = m_dir.filePath("folder.pdf");
    p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), {"record", m_file, "--pdf", pdf});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(pdfText(pdf).simplified(), QStringLiteral("Program folder: 张三"));
}

void TestRecordExport::pdfFailuresExitWithAMessage()
{
    QByteArray out, err;
    const QString target = m_dir.filePath("no/such/folder/r.pdf");
    QCOMPARE(run({"record", m_file, "--pdf", target}, &out, &err), 1);
    QVERIFY(err.contains("no/such/folder/r.pdf"));
    QCOMPARE(
        run({"record", m_file, "--pdf", m_dir.filePath("t.pdf"), "--template", m_dir.filePath("none.frf")}, &out, &err),
        1);
    QVERIFY(err.contains("none.frf"));
    // A template that can't be read leaves no PDF behind.
    QVERIFY(!QFile::exists(m_dir.filePath("t.pdf")));
    QCOMPARE(run({"record", m_dir.filePath("none.sld"), "--pdf", m_dir.filePath("t.pdf")}, &out, &err), 1);
    QVERIFY(err.contains("file error!"));
    // An unknown language, a --pdf with no path and --lang with --json are command line errors,
    // exit 2.
    QCOMPARE(run({"record", m_file, "--pdf", m_dir.filePath("t.pdf"), "--lang", "fr"}, &out, &err), 2);
    QCOMPARE(run({"record", m_file, "--pdf"}, &out, &err), 2);
    QCOMPARE(run({"record", m_file, "--json", "--lang", "zh"}, &out, &err), 2);
}

void TestRecordExport::cutFileIsSalvagedOnlyWhenAsked()
{
    QFile whole(m_file);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile f(m_dir.filePath("cut-in-sample.sld"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 215 bytes before the samples, two 24-byte samples and 7 bytes of the third: 270 bytes.
    f.write(bytes.left(215 + 2 * 24 + 7)); // two whole samples of five
    f.close();
    QByteArray out, err;
    QCOMPARE(run({"record", f.fileName(), "--csv"}, &out, &err), 1);
    QVERIFY(err.contains("file error!"));
    // With --salvage the two whole samples come out as CSV and the message says how many of the
    // five were kept.
    QCOMPARE(run({"record", f.fileName(), "--csv", "--salvage"}, &out, &err), 0);
    QCOMPARE(out.count('\n'), 1 + 2);
    QVERIFY2(err.contains("2 of 5 samples and 0 of ? dots"), err.constData());
    // Salvage cannot help a file that does not exist.
    QCOMPARE(run({"record", m_dir.filePath("none.sld"), "--csv", "--salvage"}, &out, &err), 1);
}

void TestRecordExport::journalRecoveredIntoARecordFile()
{
    Recording r = DesolderingProcess::make(40, 0.5f);
    r.dots = {{3, 30, 20}};
    // Three stale samples, the last among them, whose marks the recovery must keep.
    r.samples[7].stale = r.samples[8].stale = r.samples[39].stale = true;
    const QString folder = m_dir.filePath("journal");
    QString journalPath;
    {
        RecordJournal j;
        // The journal object ends before recover runs; its file stays for the program to read.
        QVERIFY(j.start(folder, r));
        journalPath = j.path();
    }
    const QString out = m_dir.filePath("recovered.sld");
    QByteArray stdOut, err;
    QCOMPARE(run({"recover", journalPath, out}, &stdOut, &err), 0);
    Recording back;
    QVERIFY(LoadRecord(back, out));
    QCOMPARE(back.samples, r.samples);
    QCOMPARE(back.dots, r.dots);
    QVERIFY(back.header == r.header);
    // The link's stale marks go beside the record, as the program saves them.
    QVERIFY2(err.contains("3 stale samples marked in"), err.constData());
    // The stale marks are read from the sidecar written beside the recovered record and applied to
    // the loaded samples.
    QCOMPARE(StaleSamples::apply(out, back.samples), StaleSamples::Loaded::Applied);
    for (int i = 0; i < back.samples.size(); ++i)
        QCOMPARE(back.samples[i].stale, r.samples[i].stale);
    // Never over an existing file, and a file that is no journal fails.
    QCOMPARE(run({"recover", journalPath, out}, &stdOut, &err), 1);
    QCOMPARE(run({"recover", m_file, m_dir.filePath("x.sld")}, &stdOut, &err), 1);
    QVERIFY(!QFile::exists(m_dir.filePath("x.sld")));

    // Without marks no sidecar is left: not even one from an earlier file of that name, which
    // would belong to other samples.
    for (RecordSample& s : r.samples)
        s.stale = false;
    {
        RecordJournal j;
        QVERIFY(j.start(folder, r));
        journalPath = j.path();
    }
    const QString plain = m_dir.filePath("plain.sld");
    QFile leftover(StaleSamples::sidecarPath(plain));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    // A leftover sidecar for plain.sld; recovering a journal with no stale marks must remove it.
    leftover.write("TamselStaleSamples 1\nsamples 2 0000000000000000\n0\n");
    leftover.close();
    QCOMPARE(run({"recover", journalPath, plain}, &stdOut, &err), 0);
    // With no stale marks the program says nothing about them.
    QVERIFY(!err.contains("stale"));
    QVERIFY(!QFile::exists(StaleSamples::sidecarPath(plain)));
}

QTEST_GUILESS_MAIN(TestRecordExport)
#include "test_record_export.moc"
