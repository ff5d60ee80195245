#pragma once
// CRC-32 of USB PD messages: reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final value complemented (the same CRC as Ethernet and zlib).
#include <cstdint>
#include <span>

namespace kovaro {

uint32_t PdCrc32(std::span<const uint8_t> bytes);

}  // namespace kovaro
