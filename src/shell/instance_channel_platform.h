#pragma once

#include <QString>
#include <QtGlobal>

// What the hand-over channel needs of the system. One implementation per platform
// (instance_channel_unix.cpp, instance_channel_win.cpp).
namespace InstanceChannelPlatform {

// The folder for the channel's socket that no other account can enter: the account's
// runtime folder when it is safe, else a folder of its own in the temporary folder, made
// with mode 0700. A folder owned by another account, one that others may enter or a link
// is refused. True with `folder` empty where the system keeps such names itself; false
// with the reason when there is no safe folder.
bool privateFolder(QString* folder, QString* error);

// True when the program at the other end of a connected local socket runs as this account.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace InstanceChannelPlatform
