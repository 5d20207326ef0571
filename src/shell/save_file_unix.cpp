#include "shell/save_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "shell/read_file.h"

namespace SaveFile {

namespace {

QString platformReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomSix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString six;
    for (int i = 0; i < 6; ++i)
        six += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return six;
}

} // namespace

bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    struct stat existing
    {
    };
    bool replacing = false;
    if (::lstat(target.constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode))
            return fail(ReadFile::linkReason());
        if (S_ISDIR(existing.st_mode))
            return fail(ReadFile::directoryReason());
        if (!S_ISREG(existing.st_mode))
            return fail(ReadFile::notRegularReason());
        replacing = true;
    } else if (errno != ENOENT) {
        return fail(platformReason(errno));
    }

    const QFileInfo info(path);
    const QString dir = info.path();
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(dir + u'/' + temporaryName(info.fileName(), randomSix()));
        // 0666: the umask makes of it what a plain create of the file would give.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(platformReason(errno));
    // Held while the temporary exists: the start-up of another session on the same folder
    // leaves a temporary alone while its save holds it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(platformReason(error));
    };
    if (replacing) {
        // The group first: changing it may clear the set-group-ID bit the mode then restores.
        // Neither is an error when not allowed (a file of another account keeps ours).
        if (existing.st_gid != static_cast<gid_t>(-1))
            (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        (void)::fchmod(fd, existing.st_mode & 07777);
    }

    // Every write is checked: a short write (disk full, file size limit) must never replace
    // the file with the part that got written.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (n == 0)
            return abandon(ENOSPC);
        written += static_cast<qsizetype>(n);
    }
    // On disk before it takes the file's name, so a power cut never leaves an empty file.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(platformReason(error));
    }
    // rename() replaces the name itself: had a link been put there meanwhile, the link would be
    // replaced, never the file it points to.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(platformReason(error));
    }
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace SaveFile
