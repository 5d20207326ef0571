#pragma once

#include <optional>

#include <QString>

// What the operating system provides; one implementation per platform (platform_*.cpp).
namespace Platform {

// The system directory as the system reports it (not yet trimmed or overridden).
QString systemDirectory();
// The data folder every operator account of an installed Tamsel shares; empty where an
// installed Tamsel writes into its own program directory.
QString sharedProgramDirectory();
// The folder that held the password file before the system folder had one of its own;
// empty where it never moved.
QString legacySystemDirectory();
// Files and folders made from now on are for the owner and the owner's group only, both
// of whom may write them (the data folder that the operator accounts share holds their
// passwords and their work; other accounts of the machine get no access).
void shareNewFilesWithGroup();
// The group whose members share the data folder of an installed Tamsel; empty where there is
// none.
QString stationGroup();
// The login name of the account running the program.
QString accountName();
// Why the file at `path` cannot be read, in the platform's words; empty when it can be read
// and when it does not exist. A folder, or a path through something that is not a folder,
// cannot be read.
QString unreadableReason(const QString& path);
// The system's default language identifier (1033, 2052, ...) where the system has one.
std::optional<int> systemDefaultLanguageId();
// The device opened for port "COM<portNumber>"; `mapped` is the `[Ports]` entry of the
// settings file for that name, empty when there is none.
QString serialDevice(qint64 portNumber, const QString& mapped);
// Line break for lines added to a file that has none yet.
QByteArray newline();

} // namespace Platform
