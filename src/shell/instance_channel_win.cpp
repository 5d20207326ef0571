#include "shell/instance_channel_platform.h"

namespace InstanceChannelPlatform {

// Named pipes live in the system's own namespace; the server's pipe admits this account only
// (QLocalServer::UserAccessOption).
bool privateFolder(QString* folder, QString*)
{
    folder->clear();
    return true;
}

bool peerIsThisUser(qintptr)
{
    return true;
}

} // namespace InstanceChannelPlatform
