#include "shell/save_leftovers.h"

#include <QDir>
#include <QFileInfo>

#include "shell/program_paths.h"
#include "shell/save_file.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Whether a save of another session holds the temporary (it keeps a lock on it while it
// writes); such a file is no leftover.
bool heldByASave(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
#else
    // An open file cannot be removed here: removal simply fails.
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

QStringList removeSaveLeftovers(const QString& dir)
{
    QStringList removed;
    if (dir.isEmpty())
        return removed;
    const QDir d(dir);
    if (!d.exists())
        return removed;
    const QFileInfoList entries = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile() || !SaveFile::isTemporaryName(fi.fileName()))
            continue;
        const QString path = fi.absoluteFilePath();
        if (heldByASave(path))
            continue;
        if (QFile::remove(path))
            removed << path;
    }
    return removed;
}

QStringList removeProgramSaveLeftovers(const ProgramPaths& paths)
{
    QStringList removed;
    QStringList dirs = {paths.dataDir(), paths.paramBakDir(), paths.programDir(), ProgramPaths::systemDir()};
    for (QString& dir : dirs)
        dir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    dirs.removeDuplicates();
    for (const QString& dir : dirs)
        removed << removeSaveLeftovers(dir);
    return removed;
}
