#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>

#include "history/history_settings.h"
#include "history/run_catalog.h"
#include "history/run_entry.h"

// Runs built with every field set, and the test program's own PostgreSQL server
// (tests/history/pg_server.sh; TAMSEL_TEST_PG_DIR names its folder, for the program and the
// writer processes it starts).
namespace HistoryFixture {

inline RunEntry entry(int n, const QString& serial = QStringLiteral("SN-1234"),
                      const QString& reference = QStringLiteral("U7"))
{
    RunEntry e;
    e.station = QStringLiteral("Bench 1");
    e.filePath = QStringLiteral("/runs/run%1.sld").arg(n);
    e.contentHash = RunEntry::hashOf(QByteArray::number(n) + serial.toUtf8() + reference.toUtf8());
    e.recordedAt = QDateTime(QDate(2024, 3, 1).addDays(n % 28), QTime(8, 30, 15, 250));
    e.operatorName = QStringLiteral("Li Wei");
    e.board = QStringLiteral("PB-200");
    e.component = QStringLiteral("BGA256");
    e.serial = serial;
    e.reference = reference;
    e.outcome = QStringLiteral("replaced");
    e.desoldering = n % 2 == 1;
    e.celsius = true;
    e.sampleInterval = 0.5;
    e.sampleCount = 600 + n;
    e.profile = QJsonObject{{QStringLiteral("T1"), 150.5},
                            {QStringLiteral("Flow"), 3},
                            {QStringLiteral("headline"), QStringLiteral("SAC305 BGA")}};
    for (ProcessFigure f : kProcessFigures)
        e.figures[size_t(f)] = 10.0 + int(f) + n * 0.25;
    e.window = RunEntry::windowJson(ProcessWindow());
    e.windowIndex = 42.5;
    e.verdict = QStringLiteral("pass");
    return e;
}

inline QString serverDir()
{
    return qEnvironmentVariable("TAMSEL_TEST_PG_DIR");
}

inline HistorySettings serverSettings()
{
    HistorySettings s;
    QFile port(serverDir() + QStringLiteral("/port"));
    if (port.open(QIODevice::ReadOnly))
        s.port = port.readAll().trimmed().toInt();
    s.host = QStringLiteral("127.0.0.1");
    s.database = QStringLiteral("postgres");
    s.user = QStringLiteral("tamsel");
    s.passwordFile = serverDir() + QStringLiteral("/password");
    s.station = QStringLiteral("Bench 1");
    return s;
}

// The server's tables gone, so every test starts from an empty database.
inline void clearServer()
{
    const HistorySettings s = serverSettings();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("clear"));
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(QStringLiteral("history-test"));
        db.setConnectOptions(QStringLiteral("options=-cclient_min_messages=warning"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("DROP TABLE IF EXISTS runs, queue, schema_version")),
                 qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clear"));
}

#ifdef TAMSEL_PG_SERVER_SCRIPT
// Runs `pg_server.sh start|stop|remove` on this program's server (a server stopped
// mid-session, started again).
inline void serverControl(const QString& action, const QStringList& more = {})
{
    QProcess p;
    p.start(QStringLiteral("sh"), QStringList{QStringLiteral(TAMSEL_PG_SERVER_SCRIPT), action, serverDir()} + more);
    QVERIFY(p.waitForFinished(180000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
}

// initTestCase: a server of this program's own in a fresh scratch folder on a free port, so
// test programs running side by side never share, stop or remove one another's server. The
// script removes it when this process ends, even by a crash.
inline void startServer()
{
    const QString dir = QDir::tempPath()
                        + QStringLiteral("/tamsel-pg-%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    qputenv("TAMSEL_TEST_PG_DIR", QFile::encodeName(dir));
    serverControl(QStringLiteral("start"), {QString::number(QCoreApplication::applicationPid())});
}

// cleanupTestCase.
inline void removeServer()
{
    serverControl(QStringLiteral("remove"));
}
#endif

} // namespace HistoryFixture
