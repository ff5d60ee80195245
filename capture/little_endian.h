#pragma once
// Every file, wire and settings format here is little-endian; these are the
// one place that spells out the byte order.
#include <cstdint>

namespace kovaro {

inline uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void WriteLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void WriteLe32(uint8_t* p, uint32_t v)
{
    WriteLe16(p, uint16_t(v));
    WriteLe16(p + 2, uint16_t(v >> 16));
}

}  // namespace kovaro
