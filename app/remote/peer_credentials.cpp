#include "app/remote/peer_credentials.h"

#include <sys/socket.h>

namespace kovaro {

std::optional<uid_t> PeerUid(int socketFd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

}  // namespace kovaro
