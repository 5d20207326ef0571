#pragma once

#include <QStringList>

class IniFile;

// The last record files opened or saved, newest first, at most five, kept in
// data/CommConfig.ini, section [RecentFiles], keys File1 .. File5 (an absent or empty key
// ends the list). The same file given again moves to the front; paths are compared as the
// system does (case-insensitively on Windows) after making them absolute and clean.
namespace RecentFiles {

constexpr int Count = 5;
constexpr const char* Section = "RecentFiles";

QStringList read(const IniFile& ini);
// `list` with `path` at its front, without an earlier copy, cut to Count.
QStringList added(const QStringList& list, const QString& path);
// Writes every key; false on the first failed write (ini.errorString() says why).
[[nodiscard]] bool write(IniFile& ini, const QStringList& list);

} // namespace RecentFiles
