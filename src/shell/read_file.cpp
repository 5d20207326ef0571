/*
 * Gives the translated refusal texts shared by reads and saves, and the portable part of Stream.
 * Stream::read reads in parts from a file the platform's open has already checked and sized. It
 * counts m_left down so that no byte past the limit or the size seen at open is handed out.
 */
#include "shell/read_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

namespace ReadFile {

QString linkReason()
{
    return QCoreApplication::translate("ReadFile", "it is a symbolic link; the program does not use a file through a "
                                                   "link");
}

QString notRegularReason()
{
    return QCoreApplication::translate("ReadFile", "it is not a regular file (a FIFO, a device or a socket)");
}

QString directoryReason()
{
    return QCoreApplication::translate("ReadFile", "it is a folder");
}

QString tooLargeReason(qint64 size, qint64 limit)
{
    // The C locale formats both numbers the same whatever the active language.
    const QLocale c = QLocale::c();
    return QCoreApplication::translate("ReadFile", "the file holds %1 bytes, more than the %2 bytes such a file can "
                                                   "hold; it was not read")
        .arg(c.toString(size), c.toString(limit));
}

Stream::Stream() = default;
Stream::~Stream() = default;

qint64 Stream::read(char* into, qint64 size)
{
    // Before a successful open m_file is null, so every read returns -1.
    if (!m_file)
        return -1;
    const qint64 wanted = std::min(size, m_left);
    qint64 got = 0;
    // QFile::read may return fewer bytes than asked, so it loops until wanted is filled. With 100
    // bytes left and size 4096, wanted is 100.
    while (got < wanted) {
        const qint64 n = m_file->read(into + got, wanted - got);
        if (n < 0)
            return -1;
        // 0 means the end of the file; what was got so far is returned.
        if (n == 0)
            break;
        got += n;
    }
    m_left -= got;
    return got;
}

} // namespace ReadFile
