/*
 * Decides where the program's writable files live and moves the password file into its current
 * folder. An executable counts as installed when it sits in a bin folder beside ../share/tamsel
 * and the platform reports a shared folder. programDir then picks that shared folder and otherwise
 * the executable's own folder, unless TAMSEL_PROGRAM_DIR overrides both. programPaths adds the
 * shipped data folder for an installed executable.
 */
#include "shell/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/platform.h"
#include "shell/program_paths.h"
#include "shell/save_file.h"

namespace ProgramLocation {

bool isInstalled(const QString& executableDir)
{
    const QDir dir(executableDir);
    // sharedProgramDirectory is empty on Windows, so an executable there never counts as
    // installed.
    return dir.dirName() == QLatin1String("bin") && QFileInfo(dir.filePath(QStringLiteral("../share/tamsel"))).isDir()
           && !Platform::sharedProgramDirectory().isEmpty();
}

QString programDir(const QString& executableDir)
{
    QString overridden = qEnvironmentVariable("TAMSEL_PROGRAM_DIR").trimmed();
    if (!overridden.isEmpty())
        return overridden;
    return isInstalled(executableDir) ? Platform::sharedProgramDirectory() : executableDir;
}

ProgramPaths programPaths(const QString& executableDir)
{
    const QString shipped =
        isInstalled(executableDir) ? QDir(executableDir).filePath(QStringLiteral("../share/tamsel/data")) : QString();
    return ProgramPaths(programDir(executableDir), shipped);
}

ProgramPaths programPathsOfThisProcess()
{
    return programPaths(QCoreApplication::applicationDirPath());
}

Move movePasswordFile(const QString& oldFile, const QString& newFile, QString* error)
{
    // Skips when the new file already exists, so a file that was moved earlier or made there is
    // never overwritten, and also skips when there is no old file.
    if (QFileInfo::exists(newFile) || !QFileInfo::exists(oldFile))
        return Move::NothingToDo;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return Move::Failed;
    };
    QFile from(oldFile);
    if (!from.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(oldFile, from.errorString()));
    const QByteArray content = from.readAll();
    from.close();
    if (!QDir().mkpath(QFileInfo(newFile).absolutePath()))
        return fail(QStringLiteral("%1: cannot create the folder").arg(QFileInfo(newFile).absolutePath()));
    QString why;
    if (!SaveFile::writeWhole(newFile, content, &why))
        return fail(QStringLiteral("%1: %2").arg(newFile, why));
    QFile check(newFile);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != content)
        return fail(QStringLiteral("%1: the copy does not read back").arg(newFile));
    // A copy that stays behind is harmless: only the new place is read from now on.
    QFile::remove(oldFile);
    return Move::Moved;
}

Move movePasswordFileOfThisMachine(QString* error)
{
    // A folder named explicitly is used as given, and nothing is moved into or out of it.
    if (!qEnvironmentVariable("TAMSEL_SYSTEM_DIR").trimmed().isEmpty())
        return Move::NothingToDo;
    const QString legacy = Platform::legacySystemDirectory();
    if (legacy.isEmpty())
        return Move::NothingToDo;
    const QString name = QStringLiteral("IRpaswd.ini");
    const Move move = movePasswordFile(QDir(legacy).filePath(name), ProgramPaths::passwordFile(), error);
    // Pointing TAMSEL_SYSTEM_DIR at the old folder makes ProgramPaths::passwordFile() resolve
    // there for the rest of this process.
    if (move == Move::Failed)
        qputenv("TAMSEL_SYSTEM_DIR", QFile::encodeName(legacy));
    return move;
}

} // namespace ProgramLocation
