/*
 * Runs the tamsel-export program's oplog command on a two-entry log and checks what it prints. The
 * TSV output must equal, byte for byte, what ExportOperationRecord writes for the options dialog
 * in the same language. JSON and CSV carry the texts as UTF-8 with ISO dates. A missing or damaged
 * log ends with exit status 1, a message on stderr and nothing on stdout. The log is written once
 * into a directory shared by all tests.
 */
#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "support/file_bytes.h"
#include "users/operation_log.h"

namespace {

// Same 392-byte layout as the operation log entries: the raw date, then six fields of a length
// byte and up to 63 text bytes.
QByteArray entryBytes(double date, const QList<QByteArray>& texts)
{
    QByteArray e(8, '\0');
    std::memcpy(e.data(), &date, 8);
    for (const QByteArray& t : texts) {
        QByteArray f(64, '\0');
        f[0] = char(t.size());
        f.replace(1, t.size(), t);
        e += f;
    }
    return e;
}

} // namespace

class TestOplogExport : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), QStringList{QStringLiteral("oplog")} + args);
        // A program that runs past 60 seconds yields exit code -1, so the comparison fails instead
        // of the test hanging.
        if (!p.waitForFinished(60000))
            return {-1, {}, {}};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    QTemporaryDir m_dir;
    QString m_log;

private slots:
    void initTestCase()
    {
        m_log = m_dir.filePath("OpRec.dat");
        // The remark holds quotes and a comma so the CSV quoting is exercised; the second entry
        // falls on midnight of the next day.
        writeAll(m_log, entryBytes(45356.0 + 14.5 / 24.0, {"E7", "\xD5\xC5\xC8\xFD", "QA", "say \"hi\", ok", "A", "B"})
                            + entryBytes(45357.0, {"", "", "", "", "B", "C"}));
    }

    void tsvIsTheOptionsDialogsExport_data()
    {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("default English") << QStringList{} << false;
        QTest::newRow("Chinese") << QStringList{"--lang", "zh"} << true;
    }
    void tsvIsTheOptionsDialogsExport()
    {
        QFETCH(QStringList, lang);
        QFETCH(bool, chinese);
        // With no --lang the tool exports in English.
        const Run r = run(QStringList{m_log, "--tsv"} + lang);
        QCOMPARE(r.exitCode, 0);
        const QString target = m_dir.filePath("dialog.xls");
        QVERIFY(ExportOperationRecord(m_log, target, chinese ? Language::Chinese : Language::English));
        QCOMPARE(r.out, readAll(target));
    }

    void jsonAndCsvAreUtf8()
    {
        Run r = run({m_log, "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows[0].toObject();
        QCOMPARE(first.value("date").toString(), QStringLiteral("2024-03-05T14:30:00"));
        QCOMPARE(first.value("name").toString(), QStringLiteral("张三"));
        QCOMPARE(first.value("remark").toString(), QStringLiteral("say \"hi\", ok"));
        QCOMPARE(rows[1].toObject().value("employee_no").toString(), QString());
        QCOMPARE(rows[1].toObject().value("new_profile").toString(), QStringLiteral("C"));

        r = run({m_log, "--csv"});
        QCOMPARE(r.exitCode, 0);
        // A field with quotes or a comma is wrapped in quotes with each inner quote doubled; here
        // both dates carry their time, midnight included.
        QCOMPARE(r.out, QStringLiteral("DateTime,Employee No.,Name,Department,Remark,Old PCB,New PCB\n"
                                       "2024-03-05T14:30:00,E7,张三,QA,\"say \"\"hi\"\", ok\",A,B\n"
                                       "2024-03-06T00:00:00,,,,,B,C\n")
                            .toUtf8());
    }

    void missingOrDamagedLogFails_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        // 400 bytes are one whole entry of 392 plus 8 left over, which the tool reports as damage
        // and fails on.
        QTest::newRow("partial entry") << QByteArray(400, '\0') << "is damaged: 8 bytes after the last whole entry";
    }
    void missingOrDamagedLogFails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = m_dir.filePath("other.dat");
        // The shared directory may still hold other.dat from an earlier row, so it is removed
        // first; an empty byte array then leaves no file at all.
        QFile::remove(path);
        if (!bytes.isEmpty())
            writeAll(path, bytes);
        const Run r = run({path, "--tsv"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestOplogExport)
#include "test_oplog_export.moc"
