#pragma once
// The client end of external control, on a plain socket so that a script's
// tool needs no event loop: connect to the running application, send
// requests, read its replies and events.
#include <functional>
#include <string>

#include "app/remote/frame_reader.h"
#include "app/remote/remote_protocol.h"

namespace kovaro {

inline constexpr char kNoKovaroRunningText[] = "no Kovaro is running";
// How long a request may take before the client gives up on its reply; a
// question the application asks its user can hold the answer back.
inline constexpr int kReplyTimeoutMs = 30000;

class RemoteClient {
public:
    RemoteClient() = default;
    ~RemoteClient();
    RemoteClient(const RemoteClient&) = delete;
    RemoteClient& operator=(const RemoteClient&) = delete;

    // Connects to the socket at `path`; false with `error` set, which is
    // kNoKovaroRunningText when nothing listens there. A server run by
    // another user is not talked to.
    bool Connect(const std::string& path, std::string& error);

    enum class Read { kLine, kTimeout, kClosed, kError };
    // The next line the application sends, without its newline; waits at
    // most `timeoutMs` (forever when negative).
    Read ReadLine(std::string& line, int timeoutMs);

    // Sends the request and waits for its reply; events that arrive before
    // it go to `onEvent` when one is given.
    RemoteReply Call(const RemoteRequest& request, int timeoutMs = kReplyTimeoutMs,
                     const std::function<void(const ConnStateEvent&)>& onEvent = {});

private:
    bool SendAll(const std::string& bytes, std::string& error);

    int fd_ = -1;
    FrameReader reader_;
};

// What became of a file handed to a running application.
enum class HandOverResult { kNoneRunning, kHandedOver, kRefused };
// `path` absolute; `error` holds the reason when refused.
HandOverResult HandFileToRunningKovaro(const std::string& path, std::string& error);

}  // namespace kovaro
