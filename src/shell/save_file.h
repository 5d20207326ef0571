#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a file: the bytes go to a temporary beside it, which replaces
// the file only when every byte is on disk. A failed write (disk full, file size limit, no
// right to write) leaves the previous file as it was and no temporary behind.
//
// The temporary of "model.irl" is ".model.irl.tamsel-save-XXXXXX" (six letters or digits), a
// name nothing but these saves makes, so the start-up can remove what a kill left behind
// without ever touching an operator's own "model.irl.backup".
namespace SaveFile {

// Returns false with the reason in `reason` (without the file name) when the file could not be
// written whole. A symbolic link, a FIFO or a device at `path` is refused and left as it is:
// the save never writes through a link into another file. A new file gets the mode a plain
// create gives (0666 less the umask); a replaced file keeps its mode and group where it can.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The name of a temporary for `fileName` (a name, not a path) with the given six characters.
QString temporaryName(const QString& fileName, const QString& sixCharacters);
// Whether `fileName` (a name, not a path) is a temporary of some save.
bool isTemporaryName(const QString& fileName);

} // namespace SaveFile
