/*
 * Opens files on Windows for reading. check looks at the path through QFileInfo first: it refuses
 * links, junctions, folders and anything not a regular file, and reports an absent file as
 * Missing. Only then does readWhole or Stream::open open the file with QFile.
 */
#include "shell/read_file.h"

#include <QFile>
#include <QFileInfo>

namespace ReadFile {

namespace {

// The checks before a file is opened for reading: never through a link or a junction, a
// regular file only. Its size in `size` when Read.
Status check(const QString& path, qint64 limit, Beyond beyond, qint64* size, QString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return Status::Failed;
    };
    const QFileInfo info(path);
    // Tested before exists(), so a link is refused even when its target is absent.
    if (info.isSymLink() || info.isJunction())
        return fail(linkReason());
    if (!info.exists()) {
        // This open is tried only to get the platform's text for the failure, and only when a
        // reason is wanted.
        QFile missing(path);
        if (reason && !missing.open(QIODevice::ReadOnly))
            *reason = missing.errorString();
        return Status::Missing;
    }
    if (info.isDir())
        return fail(directoryReason());
    if (!info.isFile())
        return fail(notRegularReason());
    // Under Beyond::Ignore an oversized file passes with its full size; the caller cuts it to the
    // limit.
    if (info.size() > limit && beyond == Beyond::Refuse)
        return fail(tooLargeReason(info.size(), limit));
    *size = info.size();
    return Status::Read;
}

} // namespace

Status readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason, Beyond beyond)
{
    bytes->clear();
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return Status::Failed;
    };
    qint64 size = 0;
    if (const Status checked = check(path, limit, beyond, &size, reason); checked != Status::Read)
        return checked;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Under Refuse it reads one byte past the limit, so a file that grew after check is still
    // caught. With limit 1000 and a file now 1500 bytes long, 1001 bytes are read and refused,
    // with 1001 given as the size.
    QByteArray data = file.read(beyond == Beyond::Refuse ? limit + 1 : limit);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (data.size() > limit)
        return fail(tooLargeReason(data.size(), limit));
    *bytes = std::move(data);
    return Status::Read;
}

Status Stream::open(const QString& path, qint64 limit, QString* reason)
{
    m_file.reset();
    m_left = 0;
    qint64 size = 0;
    if (const Status checked = check(path, limit, Beyond::Ignore, &size, reason); checked != Status::Read)
        return checked;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered, so Stream::read goes straight to the file and the reader's buffer is the only
    // one.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (reason)
            *reason = file->errorString();
        return Status::Failed;
    }
    m_file = std::move(file);
    // Capped at the limit: a 5000-byte file with limit 4096 gives 4096.
    m_left = std::min(size, limit);
    return Status::Read;
}

} // namespace ReadFile
