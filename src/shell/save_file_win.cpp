/*
 * Writes a file on Windows. It checks the target through QFileInfo, creates a new temporary beside
 * it under a random name, then writes and flushes every byte. One move then puts the temporary in
 * the target's place. A failure after the temporary opens removes the temporary and leaves the
 * target as it was.
 */
#include "shell/save_file.h"

#include <io.h>
#include <windows.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "shell/read_file.h"

namespace SaveFile {

namespace {

QString randomSix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString six;
    // Each character comes from the 62 letters and digits; sizeof counts the trailing null, hence
    // the minus one.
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
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return fail(ReadFile::linkReason());
    if (info.isDir())
        return fail(ReadFile::directoryReason());
    if (info.exists() && !info.isFile())
        return fail(ReadFile::notRegularReason());

    QFile file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(info.path() + u'/' + temporaryName(info.fileName(), randomSix()));
        // NewOnly fails when the name exists, so a temporary is never shared; a taken name retries
        // with new characters.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        // The open failed with no file of that name, so this is no name clash and retrying cannot
        // help.
        if (!file.exists())
            return fail(file.errorString());
    }
    if (!file.isOpen())
        return fail(file.errorString());
    const auto abandon = [&](const QString& why) {
        file.close();
        file.remove();
        return fail(why);
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        // A zero or negative count counts as failure, so a short write never reaches the move.
        if (n <= 0)
            return abandon(file.errorString());
        written += static_cast<qsizetype>(n);
    }
    // Puts the bytes on disk before the move, so the file under the target's name is never left
    // short after a power cut.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return abandon(qt_error_string(int(GetLastError())));
    file.close();
    const std::wstring from = file.fileName().toStdWString();
    const std::wstring to = QFileInfo(path).absoluteFilePath().toStdWString();
    // MOVEFILE_REPLACE_EXISTING lets it take an existing file's place; MOVEFILE_WRITE_THROUGH
    // returns only once the move is on disk.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const QString why = qt_error_string(int(GetLastError()));
        file.remove();
        return fail(why);
    }
    return true;
}

} // namespace SaveFile
