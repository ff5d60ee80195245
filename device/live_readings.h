#pragma once
// The supply readings of the newest sample the reader has seen.
#include <cstdint>

namespace kovaro {

struct LiveReadings {
    uint16_t vbusMv = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
    int16_t vbusMa = 0;
    int16_t cc1Ma = 0;
    int16_t cc2Ma = 0;
};

// VBUS counts as present from this voltage on.
inline constexpr uint16_t kVbusPresentMv = 1000;

}  // namespace kovaro
