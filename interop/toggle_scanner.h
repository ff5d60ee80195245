#pragma once
// Turns a logic analyzer's packed samples (unitsize bytes each, channel n in
// bit n) into the toggle lists of the channels, in pieces of any size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interop/logic_capture.h"

namespace kovaro::interop {

class ToggleScanner {
public:
    // `channels` stay owned by the caller; channel n is bit n of a sample.
    ToggleScanner(std::vector<LogicChannel>& channels, unsigned unitSize);

    // Bytes of consecutive samples; a sample cut at the end is completed by the next call.
    void Feed(const uint8_t* data, size_t bytes);

    uint64_t Samples() const { return samples_; }

private:
    void Sample(uint64_t value);
    void FeedBytes(const uint8_t* data, size_t bytes);

    std::vector<LogicChannel>& channels_;
    unsigned unitSize_;
    uint64_t mask_;
    uint64_t samples_ = 0;
    uint64_t last_ = 0;
    uint8_t partial_[8] = {};
    unsigned partialBytes_ = 0;
};

}  // namespace kovaro::interop
