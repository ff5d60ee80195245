#pragma once
// The ordered-set code the decoder reports for a kind the simulator sent.
// Kept beside the tests: the simulator shares nothing with the decoder.
#include <cstdint>

#include "capture/cc_packet.h"
#include "sim/pd_encoder.h"

namespace kovaro {

inline uint32_t OrderedSetOf(sim::Sop sop)
{
    switch (sop) {
    case sim::Sop::kSop: return kOsSop;
    case sim::Sop::kSopPrime: return kOsSopPrime;
    case sim::Sop::kSopDoublePrime: return kOsSopDoublePrime;
    case sim::Sop::kSopPrimeDebug: return kOsSopPrimeDebug;
    case sim::Sop::kSopDoublePrimeDebug: return kOsSopDoublePrimeDebug;
    case sim::Sop::kHardReset: return kOsHardReset;
    case sim::Sop::kCableReset: return kOsCableReset;
    }
    return kOsUnknown;
}

}  // namespace kovaro
