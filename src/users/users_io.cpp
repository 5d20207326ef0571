/*
 * Wraps the shell's whole-file read and save helpers for the user file and the operation log.
 * Failures become UsersFileError values that hold the kind, the path and the helper's reason, and
 * englishMessage turns them into text.
 */
#include "users/users_io.h"

#include <QDir>

#include "shell/read_file.h"
#include "shell/save_file.h"

QString UsersFileError::englishMessage() const
{
    switch (kind) {
    case None:
        return QString();
    case ReadFailed:
        return QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(fileName), detail);
    case WriteFailed:
        return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), detail);
    }
    // Reached only for a kind outside the enumerators.
    return QString();
}

namespace UsersIo {

namespace {
bool fail(UsersFileError* error, UsersFileError::Kind kind, const QString& path, const QString& detail)
{
    // `error` is optional; with null the failure only shows as false.
    if (error)
        *error = UsersFileError{kind, path, detail};
    return false;
}
} // namespace

bool readIfExists(const QString& path, int entrySize, QByteArray& bytes, UsersFileError* error)
{
    QString reason;
    // The size limit is MaxEntries entries of `entrySize` bytes; a missing file counts as success,
    // like a read.
    switch (ReadFile::readWhole(path, MaxEntries * entrySize, &bytes, &reason)) {
    case ReadFile::Status::Read:
    case ReadFile::Status::Missing:
        return true;
    case ReadFile::Status::Failed:
        break;
    }
    return fail(error, UsersFileError::ReadFailed, path, reason);
}

bool writeWhole(const QString& path, const QByteArray& bytes, UsersFileError* error)
{
    QString why;
    if (!SaveFile::writeWhole(path, bytes, &why))
        return fail(error, UsersFileError::WriteFailed, path, why);
    return true;
}

} // namespace UsersIo
