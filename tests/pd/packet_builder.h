#pragma once
// Builds the bit array of a packet the way the line carries it, with its own
// 4b5b table, so that the decoder is checked against an independent encoder.
#include <array>
#include <cstdint>
#include <vector>

#include "capture/cc_packet.h"

namespace kovaro::test {

// 5-bit line values, first transmitted bit = bit 0.
inline constexpr std::array<uint8_t, 16> kLineData = {
    0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F, 0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D,
};
inline constexpr uint8_t kLineSync1 = 0x18;
inline constexpr uint8_t kLineSync2 = 0x11;
inline constexpr uint8_t kLineSync3 = 0x06;
inline constexpr uint8_t kLineRst1 = 0x07;
inline constexpr uint8_t kLineRst2 = 0x19;
inline constexpr uint8_t kLineEop = 0x0D;

using LineSet = std::array<uint8_t, 4>;
inline constexpr LineSet kLineSop = {kLineSync1, kLineSync1, kLineSync1, kLineSync2};
inline constexpr LineSet kLineSopPrime = {kLineSync1, kLineSync1, kLineSync3, kLineSync3};
inline constexpr LineSet kLineSopDoublePrime = {kLineSync1, kLineSync3, kLineSync1, kLineSync3};
inline constexpr LineSet kLineHardReset = {kLineRst1, kLineRst1, kLineRst1, kLineRst2};
inline constexpr LineSet kLineCableReset = {kLineRst1, kLineSync1, kLineRst1, kLineSync3};
inline constexpr LineSet kLineSopPrimeDebug = {kLineSync1, kLineRst2, kLineRst2, kLineSync3};
inline constexpr LineSet kLineSopDoublePrimeDebug = {kLineSync1, kLineRst2, kLineSync3, kLineSync2};

inline constexpr int kPreambleBits = 64;

// Bit-at-a-time CRC-32, written without a table on purpose.
inline uint32_t ReferenceCrc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        for (int k = 0; k < 8; ++k) {
            const bool feedback = ((crc ^ (b >> k)) & 1) != 0;
            crc = (crc >> 1) ^ (feedback ? 0xEDB88320u : 0u);
        }
    }
    return ~crc;
}

class LineBits {
public:
    LineBits()
    {
        for (int i = 0; i < kPreambleBits; ++i)
            bits_.push_back(uint8_t(i & 1));
    }

    LineBits& Symbol(uint8_t line)
    {
        for (int k = 0; k < 5; ++k)
            bits_.push_back((line >> k) & 1);
        return *this;
    }
    LineBits& Set(const LineSet& set)
    {
        for (uint8_t s : set)
            Symbol(s);
        return *this;
    }
    LineBits& Byte(uint8_t b) { return Symbol(kLineData[b & 0xF]).Symbol(kLineData[b >> 4]); }
    LineBits& Bytes(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            Byte(b);
        return *this;
    }
    // The bytes followed by their CRC-32, little-endian.
    LineBits& WithCrc(const std::vector<uint8_t>& bytes)
    {
        const uint32_t crc = ReferenceCrc32(bytes);
        return Bytes(bytes).Bytes({uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)});
    }
    LineBits& Eop() { return Symbol(kLineEop); }
    LineBits& Raw(std::vector<uint8_t> bits)
    {
        bits_.insert(bits_.end(), bits.begin(), bits.end());
        return *this;
    }

    // A packet as bit extraction leaves it: bits, count and the preamble found.
    CCCPacket Packet() const
    {
        CCCPacket packet;
        packet.bits = bits_;
        packet.bitCount = int32_t(bits_.size());
        packet.preambleFound = true;
        packet.preambleStart = 0;
        packet.preambleLength = kPreambleBits;
        packet.firstDataBit = kPreambleBits;
        return packet;
    }

private:
    std::vector<uint8_t> bits_;
};

// A whole message on the line: ordered set, bytes, their CRC and the EOP.
inline CCCPacket MessagePacket(const LineSet& set, const std::vector<uint8_t>& bytes)
{
    return LineBits().Set(set).WithCrc(bytes).Eop().Packet();
}

// A packet that only carries an ordered set and a header, for the read-only
// predicates and texts.
inline CCCPacket HeaderPacket(uint32_t orderedSet, uint16_t header)
{
    CCCPacket packet;
    packet.orderedSet = orderedSet;
    packet.msgBytes[0] = uint8_t(header);
    packet.msgBytes[1] = uint8_t(header >> 8);
    return packet;
}

}  // namespace kovaro::test
