#include "app/remote/frame_reader.h"

namespace kovaro {

void FrameReader::Append(std::string_view bytes)
{
    if (overflowed_)
        return;
    // What was taken out goes before the buffer grows, so that it holds at
    // most the unread frames and what just arrived.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string> FrameReader::Next()
{
    while (!overflowed_) {
        const size_t end = buffer_.find('\n', pos_);
        const size_t length = (end == std::string::npos ? buffer_.size() : end + 1) - pos_;
        // Also without its newline: an unfinished frame already at the limit
        // can only end beyond it.
        if (length > max_ || (end == std::string::npos && length >= max_)) {
            overflowed_ = true;
            buffer_.clear();
            pos_ = 0;
            break;
        }
        if (end == std::string::npos)
            break;
        std::string frame = buffer_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!frame.empty() && frame.back() == '\r')
            frame.pop_back();
        if (!frame.empty())
            return frame;
    }
    return std::nullopt;
}

}  // namespace kovaro
