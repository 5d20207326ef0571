#pragma once

#include <QByteArray>
#include <QString>

#include "users/users_file_error.h"

// Whole-file reads and writes of the user file and the operation log.
namespace UsersIo {

// Far above any real file: the user file and the operation log are read up to this many
// entries, and a larger file is refused before it is read.
constexpr qint64 MaxEntries = 1000000;

// A missing file gives no bytes and true; a directory, a link, a FIFO or a device, a file of
// more than MaxEntries entries of `entrySize` bytes, or an unreadable file gives false.
bool readIfExists(const QString& path, int entrySize, QByteArray& bytes, UsersFileError* error);
// Replaces the file through a temporary, so a failed write keeps the previous file.
bool writeWhole(const QString& path, const QByteArray& bytes, UsersFileError* error);

} // namespace UsersIo
