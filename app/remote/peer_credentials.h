#pragma once
// The user at the other end of a connected local socket, as the kernel
// recorded it when the connection was made.
#include <sys/types.h>

#include <optional>

namespace kovaro {

std::optional<uid_t> PeerUid(int socketFd);

}  // namespace kovaro
