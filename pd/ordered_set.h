#pragma once
// The ordered set that starts a packet, recognised from its first four symbols.
#include <cstdint>

#include "capture/cc_packet.h"

namespace kovaro {

// SOP, SOP', SOP'' and the two debug kinds carry a message; the resets do not.
constexpr bool IsSopKind(uint32_t orderedSet)
{
    return orderedSet == kOsSop || orderedSet == kOsSopPrime || orderedSet == kOsSopDoublePrime ||
           orderedSet == kOsSopPrimeDebug || orderedSet == kOsSopDoublePrimeDebug;
}

constexpr bool IsResetKind(uint32_t orderedSet)
{
    return orderedSet == kOsHardReset || orderedSet == kOsCableReset;
}

// Sets `orderedSet` from the first four symbols.
// All four must match a pattern exactly: a single corrupted symbol makes the
// set unrecognised rather than guessed. Returns true for kinds 1-7.
bool DetectOrderedSet(CCCPacket& packet);

}  // namespace kovaro
