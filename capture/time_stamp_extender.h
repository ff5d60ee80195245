#pragma once
// Extends a stream of 32-bit microsecond stamps to 64 bits: every time a stamp
// is smaller than its predecessor the counter has wrapped once more.
#include <cstdint>

namespace kovaro {

class TimeStampExtender {
public:
    uint64_t Extend(uint32_t stamp)
    {
        if (stamp < last_)
            high_ += uint64_t(1) << 32;
        last_ = stamp;
        return high_ + stamp;
    }
    void Reset() { *this = TimeStampExtender(); }

private:
    uint32_t last_ = 0;
    uint64_t high_ = 0;
};

}  // namespace kovaro
