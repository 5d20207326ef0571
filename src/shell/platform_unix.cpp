#include "shell/platform.h"

#include <cerrno>
#include <vector>

#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Files 0660 and folders 0770 (the shared folders are setgid, so new folders are 2770
    // and everything takes the station's group). Whatever the account's own mask: the
    // shared files hold the operators' passwords.
    umask(S_IRWXO);
}

QString stationGroup()
{
    return QStringLiteral("tamsel");
}

QString accountName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString unreadableReason(const QString& path)
{
    // Opened without waiting on a FIFO; read as the readers will.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    struct stat st
    {
    };
    QString reason;
    if (fstat(fd, &st) != 0)
        reason = qt_error_string(errno);
    else if (S_ISDIR(st.st_mode))
        reason = qt_error_string(EISDIR);
    ::close(fd);
    return reason;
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
