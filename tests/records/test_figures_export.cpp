// tamsel-export figures over several records, and the figures object of record --json.

#include <algorithm>
#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "known_runs.h"
#include "records/stale_samples.h"
#include "records/record_file.h"
#include "support/file_bytes.h"

// Runs the built export tool as a separate process on records that initTestCase writes into a
// temporary folder. QTest calls initTestCase first, so every slot can rely on those files.
class TestFiguresExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneRowPerRecordAndTheDamagedOneReported();
    void recordJsonCarriesTheFigures();
    void manyFilesAtOnceAsOneByOne();

private:
    // Waits up to 30 s and returns the exit code. On a timeout it returns -1 and leaves out and
    // err untouched.
    int run(const QStringList& args, QByteArray* out, QByteArray* err);
    // The record gets one-second samples; celsius sets the header's unit flag to 1 or 0.
    void save(const QString& name, const QList<RecordSample>& samples, bool celsius, const OperatorInputs& in);

    // Lives as long as the test object, so the files written in initTestCase stay for every slot.
    QTemporaryDir m_dir;
};

void TestFiguresExport::save(const QString& name, const QList<RecordSample>& samples, bool celsius,
                             const OperatorInputs& in)
{
    Recording r;
    r.samples = samples;
    r.header.celsius = celsius ? 1 : 0;
    r.header.sampleInterval = 1;
    QString error;
    // On failure QVERIFY2 returns from save only; the calling slot records the failure and carries
    // on.
    QVERIFY2(SaveRecord(r, m_dir.filePath(name), in, 45000.25, &error), qPrintable(error));
}

void TestFiguresExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OperatorInputs a;
    a.boardName = QStringLiteral("B1");
    a.componentName = QStringLiteral("U7");
    a.operatorName = QStringLiteral("李");
    // a.sld: 201 one-second trapezoid samples in Celsius, with board, component and operator set
    // so those CSV columns are filled.
    save(QStringLiteral("a.sld"), KnownRuns::build(201, 1.0f, KnownRuns::trapezoid), true, a);

    // 80 °F, 4 °F/s up to 440 at 90 s, level until 120 s, 8 °F/s down.
    const auto ramp = [](int i) { return i <= 90 ? 80.0 + 4 * i : i <= 120 ? 440.0 : 440.0 - 8 * (i - 120); };
    OperatorInputs b;
    b.boardName = QStringLiteral("board, rev \"2\"");
    // Fahrenheit, 166 samples, so the 8 °F/s fall from 120 s ends at 440 - 8 × 45 = 80 °F. The
    // board name holds a comma and quotes to exercise CSV quoting.
    save(QStringLiteral("b.sld"), KnownRuns::build(166, 1.0f, ramp), false, b);

    // A hundred filler bytes that the tool is expected to reject as a file error.
    writeAll(m_dir.filePath("cut.sld"), QByteArray(100, '\x03'));

    // A window the trapezoid keeps: peak from 220, 50 s above liquidus, 20 s of soak.
    writeAll(m_dir.filePath("window.ini"),
             "[ProcessWindow]\r\nPeakMin=220\r\nTimeAboveLiquidusMin=50\r\nSoakTimeMin=20\r\n");
}

int TestFiguresExport::run(const QStringList& args, QByteArray* out, QByteArray* err)
{
    QProcess p;
    p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), args);
    if (!p.waitForFinished(30000))
        return -1;
    *out = p.readAllStandardOutput();
    *err = p.readAllStandardError();
    return p.exitCode();
}

void TestFiguresExport::oneRowPerRecordAndTheDamagedOneReported()
{
    QByteArray out, err;
    const QString a = m_dir.filePath("a.sld");
    const QString b = m_dir.filePath("b.sld");
    const QString cut = m_dir.filePath("cut.sld");
    // The damaged file sits between the two good ones. The good ones still get rows, and the
    // status is 1.
    QCOMPARE(run({"figures", a, cut, b, "--csv", "--window", m_dir.filePath("window.ini")}, &out, &err), 1);
    QVERIFY(err.contains(cut.toUtf8()));
    QVERIFY(err.contains("file error!"));

    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.size(), 4); // heading, a, b, and the empty text after the last line break
    QCOMPARE(lines[3], QByteArray());
    // Ten figures each for Tc and Tb, then the difference, verdict and index, then ten margins,
    // one per judged limit.
    QCOMPARE(lines[0], QByteArray("file,date,board,component,operator,unit,liquidus,"
                                  "tc_peak,tc_peakTime,tc_timeToPeak,tc_timeAboveLiquidus,tc_timeNearPeak,"
                                  "tc_rampUp,tc_rampDown,tc_heatingRate,tc_coolingRate,tc_soakTime,"
                                  "tb_peak,tb_peakTime,tb_timeToPeak,tb_timeAboveLiquidus,tb_timeNearPeak,"
                                  "tb_rampUp,tb_rampDown,tb_heatingRate,tb_coolingRate,tb_soakTime,"
                                  "difference,verdict,processWindowIndex,"
                                  "peak_margin,timeToPeak_margin,timeAboveLiquidus_margin,timeNearPeak_margin,"
                                  "rampUp_margin,rampDown_margin,heatingRate_margin,coolingRate_margin,"
                                  "soakTime_margin,difference_margin"));
    // The index is the soak's: 45 s from the centre (70 s) of 20 - 120 s is 90 %.
    QCOMPARE(QString::fromUtf8(lines[1]),
             a
                 + QStringLiteral(",2023-03-15 06:00:00,B1,U7,李,C,217.0,"
                                  "225.0,100.0,100.0,56.0,53.8,2.00,4.00,2.00,4.00,25.0,"
                                  "125.0,200.0,200.0,0.0,10.0,,,0.50,0.00,,150.0,pass,90.0,"
                                  "5.0,,6.0,,,,1.00,2.00,5.0,"));
    // Fahrenheit figures against the window converted: 36.5 s above 422.6 °F is too short.
    QVERIFY2(lines[2].startsWith((b + ",2023-03-15 06:00:00,\"board, rev \"\"2\"\"\",,,F,422.6,440.0,90.0,").toUtf8()),
             lines[2].constData());
    // The liquidus of 217 °C shows as 217 × 9 / 5 + 32 = 422.6 °F. b's 36.5 s above it stays under
    // the window's 50 s minimum, so the row says fail.
    QVERIFY(lines[2].contains(",fail,"));

    // Every file readable: exit status 0.
    QCOMPARE(run({"figures", "--csv", a}, &out, &err), 0);
    // A heading and one row, each ending in a line break.
    QCOMPARE(out.count('\n'), 2);
    // A folder: its three record files in name order, the damaged one reported.
    QCOMPARE(run({"figures", "--csv", m_dir.path()}, &out, &err), 1);
    // The heading plus the two readable files; the cut file adds no row.
    QCOMPARE(out.count('\n'), 3);
    QVERIFY(out.contains(("\n" + a + ",").toUtf8()));
    QVERIFY(out.indexOf(a.toUtf8()) < out.indexOf(b.toUtf8()));
    QVERIFY(err.contains("cut.sld"));
    // Leaving out the format option gives status 2, distinct from the status 1 for an unreadable
    // file.
    QCOMPARE(run({"figures", a}, &out, &err), 2); // no format
}

void TestFiguresExport::recordJsonCarriesTheFigures()
{
    QByteArray out, err;
    QCOMPARE(run({"record", m_dir.filePath("a.sld"), "--json"}, &out, &err), 0);
    QJsonParseError perr;
    const QJsonObject doc = QJsonDocument::fromJson(out, &perr).object();
    QCOMPARE(perr.error, QJsonParseError::NoError);
    const QJsonObject f = doc.value("figures").toObject();
    QCOMPARE(f.value("unit").toString(), QStringLiteral("C"));
    QCOMPARE(f.value("liquidusFrom").toString(), QStringLiteral("window"));
    QCOMPARE(f.value("staleSamples").toInt(), 0);
    const QJsonObject tc = f.value("tc").toObject();
    QCOMPARE(tc.value("peak").toDouble(), 225.0);
    QCOMPARE(tc.value("peakTime").toDouble(), 100.0);
    QCOMPARE(tc.value("timeAboveLiquidus").toDouble(), 56.0);
    QCOMPARE(tc.value("coolingRate").toDouble(), 4.0);
    QCOMPARE(f.value("tb").toObject().value("peak").toDouble(), 125.0);
    QCOMPARE(f.value("difference").toDouble(), 150.0);
    const QJsonObject limits = f.value("limits").toObject();
    // Ten entries, matching the ten margin columns, each checked for min, max, mark, margin and
    // index.
    QCOMPARE(limits.size(), 10);
    for (const QString& name : limits.keys()) {
        const QJsonObject l = limits.value(name).toObject();
        QVERIFY2(l.contains("min") && l.contains("max") && l.contains("mark") && l.contains("margin")
                     && l.contains("index"),
                 qPrintable(name));
    }
    // Against the defaults the peak of 225 is 10 below 235: outside, (242.5 - 225) / 7.5.
    QCOMPARE(limits.value("peak").toObject().value("margin").toDouble(), -10.0);
    // 17.5 / 7.5 = 2.333, given as a percentage to one decimal.
    QCOMPARE(limits.value("peak").toObject().value("index").toDouble(), 233.3);
    // The heating rate's index is JSON null rather than a number.
    QCOMPARE(limits.value("heatingRate").toObject().value("index"), QJsonValue(QJsonValue::Null));
    // The record's index equals the peak's index, and the verdict is fail.
    QCOMPARE(f.value("processWindowIndex").toDouble(), 233.3);
    QCOMPARE(f.value("verdict").toString(), QStringLiteral("fail"));

    // Stale marks kept beside a record file are applied; marks of other samples are not.
    QList<RecordSample> samples = KnownRuns::build(201, 1.0f, KnownRuns::trapezoid);
    // The record is saved before any sample is marked, so the four marks reach the tool only
    // through the sidecar written next.
    save(QStringLiteral("stale.sld"), samples, true, OperatorInputs());
    for (int i = 10; i < 14; ++i)
        samples[i].stale = true;
    const QString stale = m_dir.filePath("stale.sld");
    QVERIFY(StaleSamples::save(stale, samples));
    QCOMPARE(run({"record", stale, "--json"}, &out, &err), 0);
    QCOMPARE(QJsonDocument::fromJson(out).object().value("figures").toObject().value("staleSamples").toInt(), 4);
    // One sample fewer than the record: the sidecar no longer fits. The tool reports this on
    // stderr and still exits 0.
    samples.removeLast();
    QVERIFY(StaleSamples::save(stale, samples));
    QCOMPARE(run({"figures", "--csv", stale}, &out, &err), 0);
    QVERIFY(err.contains("does not belong"));
    // Saving a list with no marks removes the sidecar that existed before.
    QVERIFY(StaleSamples::save(stale, QList<RecordSample>())); // nothing stale: no sidecar
    QVERIFY(!QFile::exists(StaleSamples::sidecarPath(stale)));

    // The rows of `figures` apply the marks too: a spike the link marked stale is no peak.
    QList<RecordSample> spiked = KnownRuns::build(201, 1.0f, KnownRuns::trapezoid);
    // A 400 °C spike at 12 s. Unmarked, it is the Tc peak; once marked stale, the peak falls back
    // to the trapezoid's 225.
    spiked[12].tc = 400;
    save(QStringLiteral("spike.sld"), spiked, true, OperatorInputs());
    const QString spike = m_dir.filePath("spike.sld");
    // Finds the tc_peak column by its heading name, so the check does not depend on column order.
    const auto peak = [&] {
        run({"figures", "--csv", spike}, &out, &err);
        const QList<QByteArray> lines = out.split('\n');
        return lines.value(1).split(',').value(lines.value(0).split(',').indexOf("tc_peak"));
    };
    QCOMPARE(peak(), QByteArray("400.0"));
    // Only the sidecar is rewritten and the record file stays as saved, so the change in peak
    // comes from the mark alone.
    spiked[12].stale = true;
    QVERIFY(StaleSamples::save(spike, spiked));
    QCOMPARE(peak(), QByteArray("225.0"));
}

// The files are judged on several threads at once: the rows and the messages still come in
// the order the files were given, each exactly as the file alone gives it.
void TestFiguresExport::manyFilesAtOnceAsOneByOne()
{
    // A separate folder keeps these 24 files out of m_dir.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (int i = 0; i < 24; ++i) {
        const QString path = dir.filePath(QStringLiteral("run%1.sld").arg(i));
        // i % 7 == 3 picks 3, 10 and 17: three truncated files, hence exit status 1 and 1 + 24 - 3
        // lines.
        if (i % 7 == 3) {
            writeAll(path, QByteArray(40 + i, '\x03')); // cut short
        } else {
            Recording r;
            // Each file differs in length (150 + 37i samples at 0.5 s) and in peak (up to 225 +
            // i), so a row under the wrong file would show.
            r.samples = KnownRuns::build(150 + 37 * i, 0.5f, [i](int k) {
                return 25 + (200 + i) * std::sin(std::min(k / (60.0 + i), 3.14159));
            });
            // Files 0, 5, 10, 15 and 20 are saved in Fahrenheit.
            r.header.celsius = i % 5 == 0 ? 0 : 1;
            QVERIFY(SaveRecord(r, path, OperatorInputs(), 45000.0 + i, nullptr));
            // i % 6 == 1 picks 1, 7, 13 and 19, none of which is a cut file. That makes four
            // mismatched sidecars and four "does not belong" messages.
            if (i % 6 == 1) {
                r.samples[2].stale = true;
                // Marks saved for a list one sample shorter than the record that was saved.
                r.samples.removeLast(); // marks of other samples
                QVERIFY(StaleSamples::save(path, r.samples));
            }
        }
        files << path;
    }
    QByteArray out, err;
    // All the files in one call, to be matched against the same files run one at a time.
    QCOMPARE(run(QStringList{"figures", "--csv"} + files, &out, &err), 1);
    QByteArray expectedOut, expectedErr;
    for (const QString& file : files) {
        QByteArray one, oneErr;
        run({"figures", "--csv", file}, &one, &oneErr);
        // Each single-file run repeats the heading. Only the first heading is kept; every later
        // output is cut after its first line break.
        expectedOut += expectedOut.isEmpty() ? one : one.mid(one.indexOf('\n') + 1);
        expectedErr += oneErr;
    }
    QCOMPARE(out, expectedOut);
    QCOMPARE(err, expectedErr);
    // One heading plus a row for each of the 21 readable files.
    QCOMPARE(out.count('\n'), 1 + 24 - 3);
    QCOMPARE(err.count("does not belong"), 4);
}

QTEST_GUILESS_MAIN(TestFiguresExport)
#include "test_figures_export.moc"
