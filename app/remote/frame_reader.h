#pragma once
// Cuts a byte stream into newline-ended frames of bounded length. The
// server feeds it what a client sent and takes out whole frames; once a
// frame runs past the limit the stream cannot be followed any more and the
// reader yields nothing further.
#include <optional>
#include <string>
#include <string_view>

#include "app/remote/remote_protocol.h"

namespace kovaro {

class FrameReader {
public:
    explicit FrameReader(size_t maxFrameBytes = kMaxFrameBytes) : max_(maxFrameBytes) {}

    void Append(std::string_view bytes);
    // The next whole frame without its newline (and without a "\r" before
    // it); blank lines are skipped. Nothing when no frame is complete.
    std::optional<std::string> Next();
    // A frame was longer than the limit.
    bool Overflowed() const { return overflowed_; }
    // Bytes of an unfinished frame are waiting.
    bool HasPartial() const { return !overflowed_ && pos_ < buffer_.size(); }

private:
    size_t max_;
    std::string buffer_;
    size_t pos_ = 0;  // start of the first frame not yet taken out
    bool overflowed_ = false;
};

}  // namespace kovaro
