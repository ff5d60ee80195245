#include "app/remote/remote_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "app/remote/peer_credentials.h"
#include "app/remote/socket_path.h"

namespace kovaro {

RemoteClient::~RemoteClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RemoteClient::Connect(const std::string& path, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        error = path + ": the path is too long for a local socket";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int cause = errno;
        error = cause == ENOENT || cause == ECONNREFUSED ? std::string(kNoKovaroRunningText)
                                                         : path + ": " + std::strerror(cause);
        return false;
    }
    const std::optional<uid_t> owner = PeerUid(fd_);
    if (!owner || *owner != ::geteuid()) {
        error = path + ": the application there belongs to another user";
        return false;
    }
    return true;
}

bool RemoteClient::SendAll(const std::string& bytes, std::string& error)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A server gone away is an error of this call, not a signal.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = std::string("the application closed the connection: ") + std::strerror(errno);
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

RemoteClient::Read RemoteClient::ReadLine(std::string& line, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (std::optional<std::string> next = reader_.Next()) {
            line = std::move(*next);
            return Read::kLine;
        }
        if (reader_.Overflowed() || fd_ < 0)
            return Read::kError;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Read::kTimeout;
            wait = int(left);
        }
        pollfd ready{fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait);
        if (polled < 0 && errno != EINTR)
            return Read::kError;
        if (polled <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n == 0)
            return Read::kClosed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return Read::kError;
        }
        reader_.Append(std::string_view(buffer, size_t(n)));
    }
}

RemoteReply RemoteClient::Call(const RemoteRequest& request, int timeoutMs,
                               const std::function<void(const ConnStateEvent&)>& onEvent)
{
    std::string error;
    if (!SendAll(RequestLine(request), error))
        return RemoteReply::Refused(error);
    std::string line;
    for (;;) {
        switch (ReadLine(line, timeoutMs)) {
        case Read::kLine:
            break;
        case Read::kTimeout:
            return RemoteReply::Refused("the application did not answer in time");
        case Read::kClosed:
            return RemoteReply::Refused("the application closed the connection without an answer");
        case Read::kError:
            return RemoteReply::Refused("the connection to the application failed");
        }
        ServerLine answer = ParseServerLine(line);
        if (answer.reply)
            return std::move(*answer.reply);
        if (answer.event && onEvent)
            onEvent(*answer.event);
    }
}

HandOverResult HandFileToRunningKovaro(const std::string& path, std::string& error)
{
    const std::optional<std::string> socket = RemoteSocketPath(false, error);
    RemoteClient client;
    if (!socket || !client.Connect(*socket, error))
        return HandOverResult::kNoneRunning;
    const RemoteReply reply = client.Call({RemoteKind::kOpenFile, path});
    error = reply.error;
    return reply.ok ? HandOverResult::kHandedOver : HandOverResult::kRefused;
}

}  // namespace kovaro
