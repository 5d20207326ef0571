/*
 * Reads, updates and writes the recent-file list kept in an IniFile. read stops at the first empty
 * key and drops exact repeats. added puts a path first and drops any entry the system would take
 * for the same file. write stores every slot.
 */
#include "shell/recent_files.h"

#include <QDir>
#include <QFileInfo>

#include "shell/ini_file.h"

namespace RecentFiles {

namespace {

QString key(int i)
{
    // Turns the zero-based index into the key's number: 0 gives File1, 4 gives File5.
    return QStringLiteral("File%1").arg(i + 1);
}

QString clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool samePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return clean(a).compare(clean(b), Qt::CaseInsensitive) == 0;
#else
    return clean(a) == clean(b);
#endif
}

} // namespace

QStringList read(const IniFile& ini)
{
    const QString section = QString::fromLatin1(Section);
    QStringList list;
    for (int i = 0; i < Count; ++i) {
        const QString path = ini.readString(section, key(i));
        if (path.isEmpty())
            break;
        // Compares the stored text exactly here, not with samePath.
        if (!list.contains(path))
            list << path;
    }
    return list;
}

QStringList added(const QStringList& list, const QString& path)
{
    QStringList out{QDir::toNativeSeparators(clean(path))};
    for (const QString& p : list) {
        // Given five entries with `path` third, out holds the new path plus the other four, five
        // in all.
        if (!samePath(p, path) && out.size() < Count)
            out << p;
    }
    return out;
}

bool write(IniFile& ini, const QStringList& list)
{
    const QString section = QString::fromLatin1(Section);
    for (int i = 0; i < Count; ++i) {
        // list.value(i) is empty past the list's end, so a shorter list blanks the remaining keys
        // and read stops there.
        if (!ini.writeString(section, key(i), list.value(i)))
            return false;
    }
    return true;
}

} // namespace RecentFiles
