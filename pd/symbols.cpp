#include "pd/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace kovaro {
namespace {

constexpr uint8_t X = kSymbolInvalid;

constexpr std::array<uint8_t, 32> kSymbolOfFiveBits = {
    X,    X,    X,    X,    X,    X,    kSymbolSync3, kSymbolRst1,  // 0x00-0x07
    X,    0x1,  0x4,  0x5,  X,    kSymbolEop,   0x6,  0x7,          // 0x08-0x0F
    X,    kSymbolSync2, 0x8,  0x9,  0x2,  0x3,  0xA,  0xB,          // 0x10-0x17
    kSymbolSync1, kSymbolRst2,  0xC,  0xD,  0xE,  0xF,  0x0,  X,    // 0x18-0x1F
};

}  // namespace

uint8_t SymbolFromFiveBits(uint8_t value)
{
    return kSymbolOfFiveBits[value & 0x1F];
}

int32_t DecodeSymbols(CCCPacket& packet)
{
    packet.symbols.clear();
    packet.symbolCount = 0;
    packet.eopPos = -1;
    packet.eopFound = false;
    if (!packet.preambleFound || packet.firstDataBit < 0)
        return 0;

    // bitCount is trusted only as far as the bit array really reaches.
    const int32_t bitCount = std::clamp<int32_t>(
        packet.bitCount, 0, int32_t(std::min<size_t>(packet.bits.size(), INT32_MAX)));
    const size_t room = bitCount > packet.firstDataBit
                            ? (size_t(bitCount - packet.firstDataBit) + 4) / kBitsPerSymbol
                            : 0;
    // Decoded here, then held in the packet in just the room it takes.
    static thread_local std::vector<uint8_t> scratch;
    scratch.resize(room);
    uint8_t* symbols = scratch.data();
    size_t count = 0;
    for (int32_t p = packet.firstDataBit; p < bitCount - 4 && count < room; p += kBitsPerSymbol) {
        const uint8_t code = SymbolFromFiveBits(uint8_t(packet.bits.Window(size_t(p), kBitsPerSymbol)));
        if (code == kSymbolEop) {
            packet.eopPos = p;
            packet.eopFound = true;
        }
        symbols[count++] = code;
    }
    packet.symbols.assign(symbols, symbols + count);
    packet.symbolCount = int32_t(count);
    return packet.symbolCount;
}

}  // namespace kovaro
