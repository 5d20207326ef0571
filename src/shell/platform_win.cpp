/*
 * Windows answers to the platform questions: the system directory and default language come from
 * the Windows API, the account name from USERNAME, serial ports by their COM names, and line
 * breaks are CR LF. There is no shared data folder, legacy folder or station group, and new files
 * keep their default access.
 */
#include "shell/platform.h"

#include <QFile>
#include <QFileInfo>

#include <windows.h>

namespace Platform {

QString systemDirectory()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    // A result above MAX_PATH means the path did not fit, and 0 means failure; both give an empty
    // string.
    const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH)
        return QString();
    return QString::fromWCharArray(buffer, static_cast<int>(n));
}

QString sharedProgramDirectory()
{
    return QString();
}

QString legacySystemDirectory()
{
    return QString();
}

void shareNewFilesWithGroup() {}

QString stationGroup()
{
    return QString();
}

QString accountName()
{
    return qEnvironmentVariable("USERNAME");
}

QString unreadableReason(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link does not exist, yet it is reported as unreadable rather than absent.
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (info.isDir())
        return QStringLiteral("Is a directory");
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

std::optional<int> systemDefaultLanguageId()
{
    return static_cast<int>(GetSystemDefaultLangID());
}

QString serialDevice(qint64 portNumber, const QString& /*mapped*/)
{
    return QStringLiteral("COM%1").arg(portNumber);
}

QByteArray newline()
{
    return QByteArrayLiteral("\r\n");
}

} // namespace Platform
