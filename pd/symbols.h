#pragma once
// 4b5b line symbols: the codes stored in CCCPacket::symbols and the decoding
// of a packet's bits into them.
#include <cstdint>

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

constexpr bool IsDataSymbol(uint8_t code) { return code <= kSymbolLastData; }

// Maps a received 5-bit group (first received bit = bit 0) to its symbol code;
// only the low five bits of `value` are used.
uint8_t SymbolFromFiveBits(uint8_t value);

// Decodes `bits` from `firstDataBit` in groups of five into `symbols`, noting
// the last EOP seen. Returns `symbolCount`.
int32_t DecodeSymbols(CCCPacket& packet);

}  // namespace kovaro
