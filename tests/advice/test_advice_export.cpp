/*
 * Runs the tamsel-export tool as a separate process through runExport and checks its advise and
 * predict commands. It checks the keys and types of the JSON they print, the values kept or given
 * on the command line, and the exit status and error text for usage errors and refused runs.
 * initTestCase writes a single recorded run from the known model, plus a settings file holding
 * only an empty ProcessWindow section; every test shares both.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "advice_runs.h"
#include "records/record_file.h"
#include "support/export_process.h"

// tamsel-export advise and predict: the JSON documents, the exit statuses.
class TestAdviceExport : public QObject
{
    Q_OBJECT

    using Run = ExportRun;

    QTemporaryDir m_dir;
    QString m_run;
    QString m_window;

    static Run run(const QStringList& args) { return runExport(args); }

    bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Seed 7 fixes the noise, so the run is the same on every execution.
        const Recording r = AdviceRuns::recording(AdviceRuns::profile(150, 60, 180, 40, 225, 20, 150), 7);
        m_run = m_dir.filePath(QStringLiteral("run.sld"));
        QVERIFY(write(m_run, RecordFile::encode(r)));
        // An empty settings file: the program's default window.
        m_window = m_dir.filePath(QStringLiteral("CommConfig.ini"));
        QVERIFY(write(m_window, "[ProcessWindow]\n"));
    }

    void adviseWritesModelCurrentAndSuggested()
    {
        // --keep T1,S3 holds T1 and S3 at the run's values, checked below as 150 and 20.
        const Run r = run({"advise", m_run, "--window", m_window, "--keep", "T1,S3", "--json"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject::keys returns the keys sorted, so this fixes the exact set of top-level
        // members.
        QCOMPARE(doc.keys(), (QStringList{"current", "model", "residual", "suggested"}));
        const QJsonObject model = doc["model"].toObject();
        for (const char* key :
             {"deadTime", "lag", "maxRate", "coolingLag", "boardLag", "boardShare", "boardOffset", "bottomRate"})
            QVERIFY2(model[key].isDouble(), key);
        // The run comes from a model the fit can match, so the residual stays under 1.0 despite
        // the added noise and rounding.
        QVERIFY(doc["residual"].toDouble() < 1.0);
        for (const char* part : {"current", "suggested"}) {
            const QJsonObject o = doc[part].toObject();
            QVERIFY(o["index"].isDouble());
            QVERIFY(o["figures"].toObject()["tc"].toObject()["peak"].isDouble());
            QCOMPARE(o["figures"].toObject()["liquidusFrom"].toString(), QStringLiteral("TL"));
            const QJsonObject profile = o["profile"].toObject();
            QCOMPARE(profile.keys(), (QStringList{"S1", "S2", "S3", "T1", "T2", "T3", "TB"}));
        }
        const QJsonObject suggested = doc["suggested"].toObject();
        QCOMPARE(suggested["profile"].toObject()["T1"].toDouble(), 150.0);
        QCOMPARE(suggested["profile"].toObject()["S3"].toDouble(), 20.0);
        // The suggested profile must score a lower index than the current one.
        QVERIFY(suggested["index"].toDouble() < doc["current"].toObject()["index"].toDouble());
        QVERIFY(suggested["advice"].toString().contains(QStringLiteral("index")));
    }

    void predictWritesFiguresAndCurve()
    {
        // Only T3 and S3 are overridden; the other values, such as T1 = 150, come from the run.
        const Run r = run({"predict", m_run, "--profile", "T3=245,S3=30", "--window", m_window, "--json"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(doc["profile"].toObject()["T3"].toDouble(), 245.0);
        QCOMPARE(doc["profile"].toObject()["T1"].toDouble(), 150.0);
        QVERIFY(doc["index"].isDouble());
        const double peak = doc["figures"].toObject()["tc"].toObject()["peak"].toDouble();
        // With T3 set to 245, the predicted peak must fall between 235 and 245.5.
        QVERIFY(peak > 235 && peak <= 245.5);
        const QJsonArray curve = doc["curve"].toArray();
        QVERIFY(curve.size() > 100);
        QCOMPARE(curve.first().toArray().size(), 3);
    }

    void refusalsAndUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Status 2 marks usage errors and 1 marks a file or run that is refused; the third column
        // is text that must appear on standard error.
        QTest::newRow("unknown value kept") << QStringList{"advise", "@run", "--keep", "T9", "--json"} << 2 << "--keep";
        QTest::newRow("profile without values") << QStringList{"predict", "@run", "--json"} << 2 << "--profile";
        QTest::newRow("profile value no number")
            << QStringList{"predict", "@run", "--profile", "T3=hot", "--json"} << 2 << "T3=hot";
        QTest::newRow("missing file") << QStringList{"advise", "@dir/none.sld", "--json"} << 1 << "file error!";
        QTest::newRow("run that never heated") << QStringList{"advise", "@flat", "--json"} << 1 << "no heating";
    }
    void refusalsAndUsageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        // A run held at 25 degrees for 400 samples (200 s at 0.5 s), which never heats; it is
        // rewritten for each data row.
        Recording flat;
        flat.header.sampleInterval = 0.5f;
        flat.header.T3 = 230;
        for (int i = 0; i < 400; ++i) {
            RecordSample s;
            s.time = i * 0.5f;
            s.tc = s.tb = 25;
            flat.samples.append(s);
        }
        const QString flatPath = m_dir.filePath(QStringLiteral("flat.sld"));
        QVERIFY(write(flatPath, RecordFile::encode(flat)));
        // Replaces the placeholders with the temporary directory's real paths before the command
        // runs.
        for (QString& a : args) {
            a.replace(QStringLiteral("@run"), m_run);
            a.replace(QStringLiteral("@flat"), flatPath);
            a.replace(QStringLiteral("@dir"), m_dir.path());
        }
        // Every case gets the default window appended after its own arguments.
        args << "--window" << m_window;
        const Run r = run(args);
        QCOMPARE(r.exitCode, status);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // A failing command prints nothing on standard output.
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAdviceExport)
#include "test_advice_export.moc"
