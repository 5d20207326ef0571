#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// One run of the built tamsel-export: its exit status (-1 when it crashed or did not end
// within a minute) and what it wrote. `programDir`, when given, is its TAMSEL_PROGRAM_DIR.
struct ExportRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ExportRun runExport(const QStringList& args, const QString& programDir = QString())
{
    QProcess p;
    if (!programDir.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMSEL_PROGRAM_DIR"), programDir);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(TAMSEL_BIN_DIR "/tamsel-export"), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}
