/*
 * Supplies the Unix side of the hand-over channel: a folder for the socket that only this account
 * can enter, and a check of which account is at the other end of a connection. privateFolder
 * prefers XDG_RUNTIME_DIR and otherwise makes a per-uid folder in the temporary folder. Either one
 * must pass isPrivate, which refuses links, folders owned by others and any group or other
 * permission bits.
 */
#include "shell/instance_channel_platform.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Only this account may enter it: a folder (not a link to one), ours, and closed to others.
bool isPrivate(const QString& path, QString* error)
{
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    QString why;
    // lstat rather than stat, so a symbolic link is judged as itself and refused as not a folder
    // instead of being followed to what it points at.
    if (::lstat(native.constData(), &st) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("not a folder");
    else if (st.st_uid != ::getuid())
        why = QStringLiteral("owned by another account");
    else if ((st.st_mode & 077) != 0)
        why = QStringLiteral("open to other accounts");
    if (why.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

} // namespace

namespace InstanceChannelPlatform {

bool privateFolder(QString* folder, QString* error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is checked without an error text: when it fails, the fallback below is
    // used and only the fallback's failure is reported.
    if (!runtime.isEmpty() && isPrivate(runtime, nullptr)) {
        *folder = runtime;
        return true;
    }
    // No usable runtime folder: one of our own, which another account cannot make first
    // without it being refused below.
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("tamsel-%1").arg(::getuid()));
    // An existing folder (EEXIST) is accepted here, as an earlier run made it; isPrivate then
    // decides whether it is ours and closed, so one another account made first is refused.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!isPrivate(own, error))
        return false;
    *folder = own;
    return true;
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    const int fd = int(socketDescriptor);
#ifdef SO_PEERCRED
    struct ucred cred = {};
    socklen_t size = sizeof cred;
    // SO_PEERCRED gives the peer's credentials; a short answer counts as failure, so only a full
    // ucred carrying our uid passes.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == ::getuid();
#else
    // Without SO_PEERCRED, getpeereid gives the peer's user; the group is fetched but not
    // compared.
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
#endif
}

} // namespace InstanceChannelPlatform
