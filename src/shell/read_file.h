#pragma once

#include <QByteArray>
#include <QString>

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

// The reasons both the reads and the saves give, in the active language.
QString linkReason();
QString notRegularReason();
QString directoryReason();
QString tooLargeReason(qint64 size, qint64 limit);

} // namespace ReadFile
