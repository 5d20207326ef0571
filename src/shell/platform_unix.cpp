#include "shell/platform.h"

#include <sys/stat.h>

namespace Platform {

QString systemDirectory()
{
    return QStringLiteral("/var/lib/tamsel/system/");
}

QString sharedProgramDirectory()
{
    return QStringLiteral("/var/lib/tamsel/station");
}

QString legacySystemDirectory()
{
    return QStringLiteral("/var/lib/tamsel/");
}

void shareNewFilesWithGroup()
{
    // Keep what the mask says about others; the group may do what the owner may.
    const mode_t mask = umask(0);
    umask(mask & (S_IRWXO));
}

std::optional<int> systemDefaultLanguageId()
{
    // No such identifier here: the caller takes the system locale's language.
    return std::nullopt;
}

QString serialDevice(qint64 portNumber, const QString& mapped)
{
    if (!mapped.isEmpty())
        return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QByteArray newline()
{
    return QByteArrayLiteral("\n");
}

} // namespace Platform
