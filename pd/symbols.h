#pragma once
// 4b5b line symbols: their codes and the reading of a packet's bits as them.
// A packet keeps only its bits; its symbols are read from them where they
// are asked for, which costs less than holding both.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/cc_packet.h"

namespace kovaro {

// Data nibbles 0..F are stored as their own value 0x00..0x0F.
inline constexpr uint8_t kSymbolLastData = 0x0F;
inline constexpr uint8_t kSymbolSync1 = 0x11;
inline constexpr uint8_t kSymbolSync2 = 0x12;
inline constexpr uint8_t kSymbolSync3 = 0x13;
inline constexpr uint8_t kSymbolRst1 = 0x21;
inline constexpr uint8_t kSymbolRst2 = 0x22;
inline constexpr uint8_t kSymbolEop = 0x30;
inline constexpr uint8_t kSymbolInvalid = 0xFF;

inline constexpr int kBitsPerSymbol = 5;
// A message's first symbol, after the four of its ordered set.
inline constexpr int32_t kFirstMessageSymbol = 4;

constexpr bool IsDataSymbol(uint8_t code) { return code <= kSymbolLastData; }

// Maps a received 5-bit group (first received bit = bit 0) to its symbol code;
// only the low five bits of `value` are used.
uint8_t SymbolFromFiveBits(uint8_t value);

// The symbols of a packet: its bits from `firstDataBit` in whole groups of
// five, once a preamble was found; `bitCount` counts as far as the bits reach.
inline int32_t SymbolCount(const CCCPacket& packet)
{
    if (!packet.preambleFound || packet.firstDataBit < 0)
        return 0;
    const int32_t bitCount = std::clamp<int32_t>(packet.bitCount, 0, int32_t(packet.bits.size()));
    return bitCount > packet.firstDataBit ? (bitCount - packet.firstDataBit) / kBitsPerSymbol : 0;
}
// Symbol `i`, 0 <= i < SymbolCount(packet).
uint8_t SymbolAt(const CCCPacket& packet, int32_t i);
// Those from symbol `from` on, at the start of `room`, which grows to hold
// them (its size is not their count). Returns their count.
size_t ReadSymbols(const CCCPacket& packet, std::vector<uint8_t>& room, size_t from = 0);

// Notes the last EOP among the symbols in `eopPos` and `eopFound`. Returns
// the count of symbols.
int32_t DecodeSymbols(CCCPacket& packet);

}  // namespace kovaro
