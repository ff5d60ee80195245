#include "interop/toggle_scanner.h"

#include <bit>
#include <cstring>

namespace kovaro::interop {

ToggleScanner::ToggleScanner(std::vector<LogicChannel>& channels, unsigned unitSize)
    : channels_(channels),
      unitSize_(unitSize),
      mask_(channels.size() >= 64 ? ~uint64_t(0) : (uint64_t(1) << channels.size()) - 1)
{
}

void ToggleScanner::Sample(uint64_t value)
{
    value &= mask_;
    if (samples_ == 0) {
        for (size_t c = 0; c < channels_.size(); ++c)
            channels_[c].initialLevel = (value >> c) & 1;
        last_ = value;
    }
    for (uint64_t changed = value ^ last_; changed != 0; changed &= changed - 1) {
        LogicChannel& ch = channels_[size_t(std::countr_zero(changed))];
        if (ch.overflowed)
            continue;
        if (ch.toggles.size() >= kMaxTogglesPerChannel) {
            ch.overflowed = true;
            std::vector<uint64_t>().swap(ch.toggles);
            continue;
        }
        ch.toggles.push_back(samples_);
    }
    last_ = value;
    ++samples_;
}

void ToggleScanner::FeedBytes(const uint8_t* data, size_t bytes)
{
    if (unitSize_ == 1) {
        // Logic captures are mostly idle: skip runs of an unchanged byte
        // eight at a time.
        size_t i = 0;
        if (samples_ == 0 && bytes > 0)
            Sample(data[i++]);
        while (i < bytes) {
            const uint64_t repeated = (last_ & 0xFF) * 0x0101010101010101ull;
            while (i + 8 <= bytes) {
                uint64_t word;
                std::memcpy(&word, data + i, 8);
                if ((word & (mask_ * 0x0101010101010101ull)) != repeated)
                    break;
                i += 8;
                samples_ += 8;
            }
            const size_t end = i + 8 <= bytes ? i + 8 : bytes;
            for (; i < end; ++i)
                Sample(data[i]);
        }
        return;
    }
    for (size_t i = 0; i + unitSize_ <= bytes; i += unitSize_) {
        uint64_t value = 0;
        for (unsigned b = 0; b < unitSize_; ++b)
            value |= uint64_t(data[i + b]) << (8 * b);
        Sample(value);
    }
}

void ToggleScanner::Feed(const uint8_t* data, size_t bytes)
{
    if (partialBytes_ > 0) {
        while (partialBytes_ < unitSize_ && bytes > 0) {
            partial_[partialBytes_++] = *data++;
            --bytes;
        }
        if (partialBytes_ < unitSize_)
            return;
        FeedBytes(partial_, unitSize_);
        partialBytes_ = 0;
    }
    const size_t whole = bytes / unitSize_ * unitSize_;
    FeedBytes(data, whole);
    for (size_t i = whole; i < bytes; ++i)
        partial_[partialBytes_++] = data[i];
}

}  // namespace kovaro::interop
