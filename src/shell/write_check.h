#pragma once

#include <QString>

class ProgramPaths;

// Whether this account may write the program's data folder, tried once at start: an account
// outside the station's group would otherwise work a whole session and lose its edits at
// exit.
namespace WriteCheck {

// Makes a file in `folder` and removes it again; empty when that worked, else the platform's
// reason.
QString tryFolder(const QString& folder);

// The message for operators. `group` is the group that shares the folder (empty when none);
// with it and `account` the message gives the command that lets the account in.
QString message(const QString& folder, const QString& reason, const QString& group, const QString& account);

// The data folder of `paths` tried: empty when it can be written, else the message. The
// group is named when the program folder is the one the operators of an installed Tamsel
// share.
QString dataFolderMessage(const ProgramPaths& paths);

} // namespace WriteCheck
