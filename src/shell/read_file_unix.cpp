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

Status fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return Status::Failed;
}

// Opens a regular file for reading (never through a link, never a FIFO or a device): its
// descriptor in `fd` and its size in `size` when Read.
Status openChecked(const QString& path, qint64 limit, Beyond beyond, int* fd, qint64* size, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer; the
    // descriptor is refused below before any read.
    *fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0) {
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
            return fail(reason, linkReason());
        return fail(reason, platformReason(error));
    }
    const auto refuse = [&](const QString& why) {
        ::close(*fd);
        *fd = -1;
        return fail(reason, why);
    };
    struct stat st
    {
    };
    if (::fstat(*fd, &st) != 0)
        return refuse(platformReason(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(directoryReason());
    if (!S_ISREG(st.st_mode))
        return refuse(notRegularReason());
    if (st.st_size > limit && beyond == Beyond::Refuse)
        return refuse(tooLargeReason(st.st_size, limit));
    *size = st.st_size;
    return Status::Read;
}

} // namespace

Status readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason, Beyond beyond)
{
    bytes->clear();
    int fd = -1;
    qint64 size = 0;
    if (const Status opened = openChecked(path, limit, beyond, &fd, &size, reason); opened != Status::Read)
        return opened;
    const auto closing = [fd](Status s) {
        ::close(fd);
        return s;
    };
    // Past the limit, only a refusal needs the one byte more.
    const qint64 wanted = beyond == Beyond::Refuse ? limit + 1 : limit;

    // The file may grow while it is read: never beyond the limit. One byte past its size lets
    // the read that finds the end land in the buffer, so a file that keeps its size is read
    // without growing it.
    QByteArray data(static_cast<qsizetype>(std::min<qint64>(size + 1, wanted)), Qt::Uninitialized);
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
            return closing(fail(reason, platformReason(errno)));
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return closing(fail(reason, tooLargeReason(got, limit)));
    data.truncate(static_cast<qsizetype>(got));
    *bytes = std::move(data);
    return closing(Status::Read);
}

Status Stream::open(const QString& path, qint64 limit, QString* reason)
{
    m_file.reset();
    m_left = 0;
    int fd = -1;
    qint64 size = 0;
    if (const Status opened = openChecked(path, limit, Beyond::Ignore, &fd, &size, reason); opened != Status::Read)
        return opened;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason)
            *reason = file->errorString();
        return Status::Failed;
    }
    m_file = std::move(file);
    m_left = std::min(size, limit);
    return Status::Read;
}

} // namespace ReadFile
