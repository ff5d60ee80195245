#include "pd/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace kovaro {
namespace {

constexpr uint8_t X = kSymbolInvalid;

constexpr std::array<uint8_t, 32> kSymbolOfFiveBits = {
    X,    X,    X,    X,    X,    X,    kSymbolSync3, kSymbolRst1,  // 0x00-0x07
    X,    0x1,  0x4,  0x5,  X,    kSymbolEop,   0x6,  0x7,          // 0x08-0x0F
    X,    kSymbolSync2, 0x8,  0x9,  0x2,  0x3,  0xA,  0xB,          // 0x10-0x17
    kSymbolSync1, kSymbolRst2,  0xC,  0xD,  0xE,  0xF,  0x0,  X,    // 0x18-0x1F
};

// Two symbols from ten bits, the first in the low byte: a whole packet's
// symbols are read for every search of their list.
constexpr auto kSymbolPairs = [] {
    std::array<uint16_t, 1024> pairs{};
    for (size_t v = 0; v < pairs.size(); ++v)
        pairs[v] = uint16_t(kSymbolOfFiveBits[v & 0x1F] | kSymbolOfFiveBits[v >> 5] << 8);
    return pairs;
}();

}  // namespace

uint8_t SymbolFromFiveBits(uint8_t value)
{
    return kSymbolOfFiveBits[value & 0x1F];
}

uint8_t SymbolAt(const CCCPacket& packet, int32_t i)
{
    return SymbolFromFiveBits(
        uint8_t(packet.bits.Window(size_t(packet.firstDataBit) + size_t(i) * kBitsPerSymbol, kBitsPerSymbol)));
}

size_t ReadSymbols(const CCCPacket& packet, std::vector<uint8_t>& room, size_t from)
{
    constexpr size_t kPairsPerWord = 57 / (2 * kBitsPerSymbol);
    const size_t count = size_t(SymbolCount(packet));
    if (from >= count)
        return 0;
    // One byte past the count, for the second half of a last pair; grown
    // only, as zeroing it again for every packet would cost more than reading.
    const size_t wanted = count - from;
    if (room.size() <= wanted)
        room.resize(wanted + 1);
    uint8_t* to = room.data();
    for (size_t i = 0; i < wanted;) {
        uint64_t word = packet.bits.Word(size_t(packet.firstDataBit) + (from + i) * kBitsPerSymbol);
        for (size_t k = 0; k < kPairsPerWord && i < wanted; ++k, i += 2, word >>= 2 * kBitsPerSymbol) {
            const uint16_t pair = kSymbolPairs[word & 0x3FF];
            std::memcpy(to + i, &pair, 2);
        }
    }
    return wanted;
}

int32_t DecodeSymbols(CCCPacket& packet)
{
    packet.eopPos = -1;
    packet.eopFound = false;
    const int32_t count = SymbolCount(packet);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (SymbolAt(packet, i) == kSymbolEop) {
            packet.eopPos = int16_t(packet.firstDataBit + i * kBitsPerSymbol);
            packet.eopFound = true;
            break;
        }
    }
    return count;
}

}  // namespace kovaro
