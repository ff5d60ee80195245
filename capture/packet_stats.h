#pragma once
// Counts of the inserted packets by kind, offered by the find and filter
// dialogs. The counters only grow; removing old packets does not lower them.
#include <array>
#include <cstdint>

namespace kovaro {

struct PacketStats {
    int32_t total = 0;
    int32_t onCc1 = 0;
    int32_t onCc2 = 0;
    int32_t noPreamble = 0;
    int32_t crcBad = 0;
    int32_t noEop = 0;
    int32_t uiOutOfRange = 0;
    int32_t sop = 0;
    int32_t sopPrime = 0;
    int32_t sopDoublePrime = 0;
    int32_t hardReset = 0;
    int32_t cableReset = 0;
    int32_t sopPrimeDebug = 0;
    int32_t sopDoublePrimeDebug = 0;
    int32_t otherOrderedSet = 0;
    int32_t sopFromSource = 0;
    int32_t sopFromSink = 0;
    int32_t sopFromDfp = 0;
    int32_t sopFromUfp = 0;
    // By message type, for SOP* packets with a good CRC only.
    std::array<int32_t, 32> controlByType{};
    std::array<int32_t, 32> dataByType{};
    std::array<int32_t, 32> extendedByType{};

    bool operator==(const PacketStats&) const = default;
};

}  // namespace kovaro
