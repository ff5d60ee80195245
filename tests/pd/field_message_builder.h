#pragma once
// PD messages for the field decoding tests: header and body bytes put on the
// line by the packet builder's encoder and decoded back, and a small capture
// that tracks the sequence (capabilities links, chunk reassembly) the way the
// store does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "capture/sequence_tracker.h"
#include "pd/message_decoder.h"
#include "pd/message_header.h"
#include "pd/ordered_set.h"
#include "tests/pd/packet_builder.h"

namespace kovaro::test {

inline constexpr uint16_t kRev10 = kRevision10 << kHeaderRevisionShift;
inline constexpr uint16_t kRev20 = kRevision20 << kHeaderRevisionShift;
inline constexpr uint16_t kRev30 = kRevision30 << kHeaderRevisionShift;
inline constexpr uint16_t kSource = kHeaderPowerRole;
inline constexpr uint16_t kDfp = kHeaderDataRole;
inline constexpr uint16_t kPlug = kHeaderCablePlug;

constexpr uint16_t Header(unsigned type, unsigned objects, uint16_t flags, uint16_t revision)
{
    return uint16_t(revision | flags | (objects & kHeaderObjectCountMask) << kHeaderObjectCountShift | type);
}

constexpr uint16_t ExtHeader(unsigned dataSize, unsigned chunk = 0, bool chunked = false, bool request = false)
{
    return uint16_t(dataSize | chunk << kExtHeaderChunkNumberShift | (chunked ? kExtHeaderChunked : 0) |
                    (request ? kExtHeaderRequestChunk : 0));
}

inline void PutLe16(std::vector<uint8_t>& bytes, uint16_t v)
{
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
}

inline void WriteLe32(std::vector<uint8_t>& bytes, uint32_t v)
{
    PutLe16(bytes, uint16_t(v));
    PutLe16(bytes, uint16_t(v >> 16));
}

// A header and its data objects; the object count in the header is the
// number of objects given.
inline std::vector<uint8_t> DataBytes(unsigned type, uint16_t flags, uint16_t revision,
                                      std::initializer_list<uint32_t> objects)
{
    std::vector<uint8_t> bytes;
    PutLe16(bytes, Header(type, unsigned(objects.size()), flags, revision));
    for (uint32_t object : objects)
        WriteLe32(bytes, object);
    return bytes;
}

// An extended message: header, extended header and data, padded with zeros to
// whole data objects as the line carries it.
inline std::vector<uint8_t> ExtendedBytes(unsigned type, uint16_t flags, uint16_t extHeader,
                                          const std::vector<uint8_t>& data)
{
    const unsigned objects = unsigned((2 + data.size() + 3) / 4);
    // Sized once and written in place: growing it byte by byte trips a false
    // overread warning of some optimisers.
    std::vector<uint8_t> bytes(2 + 4 * size_t(objects), 0);
    const uint16_t header = Header(type, objects, uint16_t(flags | kHeaderExtended), kRev30);
    bytes[0] = uint8_t(header);
    bytes[1] = uint8_t(header >> 8);
    bytes[2] = uint8_t(extHeader);
    bytes[3] = uint8_t(extHeader >> 8);
    std::copy(data.begin(), data.end(), bytes.begin() + 4);
    return bytes;
}

inline const LineSet& LineSetOf(uint32_t orderedSet)
{
    switch (orderedSet) {
    case kOsSopPrime:
        return kLineSopPrime;
    case kOsSopDoublePrime:
        return kLineSopDoublePrime;
    case kOsSopPrimeDebug:
        return kLineSopPrimeDebug;
    case kOsSopDoublePrimeDebug:
        return kLineSopDoublePrimeDebug;
    case kOsHardReset:
        return kLineHardReset;
    case kOsCableReset:
        return kLineCableReset;
    default:
        return kLineSop;
    }
}

// Encoded on the line with its CRC and decoded again.
inline CCCPacket Decoded(uint32_t orderedSet, const std::vector<uint8_t>& bytes)
{
    CCCPacket packet = IsResetKind(orderedSet) ? LineBits().Set(LineSetOf(orderedSet)).Eop().Packet()
                                               : MessagePacket(LineSetOf(orderedSet), bytes);
    EXPECT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(packet.orderedSet, orderedSet);
    return packet;
}

// Packets at stable addresses, tracked in arrival order.
class Capture {
public:
    CCCPacket& Add(uint32_t orderedSet, const std::vector<uint8_t>& bytes)
    {
        CCCPacket& packet = packets_.emplace_back(Decoded(orderedSet, bytes));
        packet.index = int32_t(packets_.size() - 1);
        tracker_.Track(packet);
        return packet;
    }
    CCCPacket& At(size_t i) { return packets_.at(i); }

private:
    std::deque<CCCPacket> packets_;
    SequenceTracker tracker_;
};

// Data objects
inline constexpr uint32_t FixedPdo(unsigned millivolts, unsigned milliamps, uint32_t flags = 0)
{
    return flags | (millivolts / 50) << 10 | (milliamps / 10);
}
inline constexpr uint32_t BatteryPdo(unsigned maxMv, unsigned minMv, unsigned milliwatts)
{
    return 1u << 30 | (maxMv / 50) << 20 | (minMv / 50) << 10 | (milliwatts / 250);
}
inline constexpr uint32_t VariablePdo(unsigned maxMv, unsigned minMv, unsigned milliamps)
{
    return 2u << 30 | (maxMv / 50) << 20 | (minMv / 50) << 10 | (milliamps / 10);
}
// kind: 0 SPR PPS, 1 EPR AVS, 2 SPR AVS, 3 unknown
inline constexpr uint32_t Apdo(unsigned kind, uint32_t rest = 0) { return 3u << 30 | kind << 28 | rest; }
inline constexpr uint32_t Rdo(unsigned position, bool giveBack = false, uint32_t rest = 0)
{
    return position << 28 | (giveBack ? 1u << 27 : 0u) | rest;
}

// VDM header: structured with version 2.x unless told otherwise.
inline constexpr uint32_t StructuredVdm(unsigned svid, unsigned command, unsigned version = 1, unsigned type = 1)
{
    return svid << 16 | 1u << 15 | version << 13 | type << 6 | command;
}
// ID Header VDO: UFP (or cable) product type B29-27, DFP product type B25-23.
inline constexpr uint32_t IdHeader(unsigned ufpType, unsigned dfpType = 0, unsigned vid = 0x1234)
{
    return ufpType << 27 | dfpType << 23 | vid;
}
inline constexpr uint32_t VersionedVdo(unsigned version, uint32_t rest = 0) { return version << 28 | rest; }

}  // namespace kovaro::test
