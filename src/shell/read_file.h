#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class QFile;

// The one way the program reads one of its files whole. Only a regular file is read: never
// through a symbolic link (anyone of the station group could plant one in the shared
// folders), never a FIFO or a device (a FIFO would hang the reader, /dev/zero would never
// end). The size is checked before any byte is read, so a file far beyond any real one is
// refused instead of filling the memory.
namespace ReadFile {

enum class Status {
    Read,    // every byte is in `bytes`
    Missing, // no file of that name; `bytes` is empty, `reason` the platform's text for it
    Failed,  // `reason` says why (without the file name); `bytes` is empty
};

// What happens to a file larger than the limit: refused unread, or only its first `limit`
// bytes read (for formats whose readers look no further and salvage what they find).
enum class Beyond { Refuse, Ignore };

Status readWhole(const QString& path, qint64 limit, QByteArray* bytes, QString* reason = nullptr,
                 Beyond beyond = Beyond::Refuse);

// A file read from its start in parts of the reader's choosing, so that a large file can be
// worked through in a buffer small enough to stay in the processor's cache. Opened with the
// checks of readWhole; nothing past `limit` bytes is read (the rest is ignored).
class Stream
{
public:
    Stream();
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    Status open(const QString& path, qint64 limit, QString* reason = nullptr);
    // Up to `size` bytes into `into`: fewer only at the end of the file or the limit, -1
    // when the read failed.
    qint64 read(char* into, qint64 size);
    // The bytes left before the end of the file (as it was when opened) or the limit.
    qint64 left() const { return m_left; }

private:
    std::unique_ptr<QFile> m_file;
    qint64 m_left = 0;
};

// The reasons both the reads and the saves give, in the active language.
QString linkReason();
QString notRegularReason();
QString directoryReason();
QString tooLargeReason(qint64 size, qint64 limit);

} // namespace ReadFile
