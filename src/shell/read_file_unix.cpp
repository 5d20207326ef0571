#include "shell/read_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace ReadFile {

namespace {

QString platformReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Status fail(QByteArray* bytes, QString* reason, const QString& why)
{
    bytes->clear();
    if (reason)
        *reason = why;
    return Status::Failed;
}

} // namespace

Status readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason, Beyond beyond)
{
    bytes->clear();
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer; the
    // descriptor is refused below before any read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (reason)
                *reason = platformReason(error);
            return Status::Missing;
        }
        struct stat link
        {
        };
        if (error == ELOOP && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return fail(bytes, reason, linkReason());
        return fail(bytes, reason, platformReason(error));
    }
    const auto closing = [fd](Status s) {
        ::close(fd);
        return s;
    };
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return closing(fail(bytes, reason, platformReason(errno)));
    if (S_ISDIR(st.st_mode))
        return closing(fail(bytes, reason, directoryReason()));
    if (!S_ISREG(st.st_mode))
        return closing(fail(bytes, reason, notRegularReason()));
    if (st.st_size > limit && beyond == Beyond::Refuse)
        return closing(fail(bytes, reason, tooLargeReason(st.st_size, limit)));
    // Past the limit, only a refusal needs the one byte more.
    const qint64 wanted = beyond == Beyond::Refuse ? limit + 1 : limit;

    // The file may grow while it is read: never beyond the limit. One byte past its size lets
    // the read that finds the end land in the buffer, so a file that keeps its size is read
    // without growing it.
    QByteArray data(static_cast<qsizetype>(std::min<qint64>(st.st_size + 1, wanted)), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got >= wanted)
                break;
            data.resize(static_cast<qsizetype>(std::min<qint64>(wanted, std::max<qint64>(got * 2, 4096))));
        }
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return closing(fail(bytes, reason, platformReason(errno)));
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return closing(fail(bytes, reason, tooLargeReason(got, limit)));
    data.truncate(static_cast<qsizetype>(got));
    *bytes = std::move(data);
    return closing(Status::Read);
}

} // namespace ReadFile
