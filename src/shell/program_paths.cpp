/*
 * Builds the program's paths from a program folder fixed at construction and, for an installed
 * program, a read-only shipped data folder. Both are made absolute, cleaned and given native
 * separators once, so each getter only joins a name onto them. shippedDataFile chooses between the
 * operators' copy and the shipped one. The static systemDir and passwordFile read the environment
 * and the platform on every call.
 */
#include "shell/program_paths.h"

#include <QDir>
#include <QFileInfo>

#include "shell/platform.h"

namespace {

QString join(const QString& dir, const QString& name)
{
    // Works in forward slashes so a trailing separator of either style is recognised and not
    // doubled; for example "/opt/x/" and "a" give "/opt/x/a" on Linux.
    const QString d = QDir::fromNativeSeparators(dir);
    return QDir::toNativeSeparators(d.endsWith(QLatin1Char('/')) ? d + name : d + QLatin1Char('/') + name);
}

} // namespace

ProgramPaths::ProgramPaths(const QString& programDir, const QString& shippedDataDir)
{
    if (!shippedDataDir.isEmpty())
        m_shippedDataDir = QDir::toNativeSeparators(QDir::cleanPath(QDir(shippedDataDir).absolutePath()));
    // cleanPath drops a final separator, so "dir" and "dir/" give the same paths.
    m_programDir =
        QDir::toNativeSeparators(QDir::cleanPath(QDir(QDir::fromNativeSeparators(programDir)).absolutePath()));
}

QString ProgramPaths::dataDir() const
{
    return join(m_programDir, QStringLiteral("data"));
}

QString ProgramPaths::fileDir() const
{
    return join(m_programDir, QStringLiteral("file"));
}

QString ProgramPaths::paramBakDir() const
{
    return join(m_programDir, QStringLiteral("ParamBAK"));
}

QString ProgramPaths::settingsFile() const
{
    return dataFile(QStringLiteral("CommConfig.ini"));
}

QString ProgramPaths::programFile(const QString& name) const
{
    return join(m_programDir, name);
}

QString ProgramPaths::dataFile(const QString& name) const
{
    return join(dataDir(), name);
}

QString ProgramPaths::shippedDataFile(const QString& name) const
{
    QString own = dataFile(name);
    if (m_shippedDataDir.isEmpty())
        return own;
    const QFileInfo ownInfo(own);
    // Empty when data/ does not exist, which makes the shipped copy win.
    const QString data = QFileInfo(dataDir()).canonicalFilePath();
    // canonicalFilePath resolves every link on the way: a copy whose real place is outside
    // data/ was put there as a link.
    if (ownInfo.exists() && !ownInfo.isSymLink() && !data.isEmpty()
        && ownInfo.canonicalFilePath().startsWith(data + QLatin1Char('/')))
        return own;
    return join(m_shippedDataDir, name);
}

QString ProgramPaths::paramBakFile(const QString& name) const
{
    return join(paramBakDir(), name);
}

QString ProgramPaths::systemDir()
{
    // A value made only of blanks counts as unset and falls through to the platform's directory;
    // an empty platform answer yields a lone separator.
    QString dir = qEnvironmentVariable("TAMSEL_SYSTEM_DIR").trimmed();
    if (dir.isEmpty())
        dir = Platform::systemDirectory().trimmed();
    dir = QDir::toNativeSeparators(dir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString ProgramPaths::passwordFile()
{
    return systemDir() + QStringLiteral("IRpaswd.ini");
}
