#pragma once
// Builds decoded messages directly in msgBytes, for the texts that only read
// the header, the data objects and the reassembled extended data.
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/cc_packet.h"

namespace kovaro::test {

inline constexpr uint16_t kHeaderRev20 = 1u << 6;
inline constexpr uint16_t kHeaderRev30 = 2u << 6;
inline constexpr uint16_t kHeaderExtendedBit = 1u << 15;

// A good data message: the header (type, revision, roles) gets the object
// count, the objects follow it, and msgByteCount covers exactly them.
inline CCCPacket DataMessage(uint16_t header, const std::vector<uint32_t>& objects, uint32_t orderedSet = kOsSop)
{
    CCCPacket packet;
    packet.orderedSet = orderedSet;
    packet.preambleFound = true;
    packet.bytesValid = true;
    packet.crcGood = true;
    header = uint16_t((header & ~0x7000u) | (objects.size() & 7u) << 12);
    packet.msgBytes[0] = uint8_t(header);
    packet.msgBytes[1] = uint8_t(header >> 8);
    size_t at = 2;
    for (uint32_t object : objects) {
        for (int k = 0; k < 4; ++k)
            packet.msgBytes[at++] = uint8_t(object >> (8 * k));
    }
    packet.msgByteCount = int32_t(at);
    return packet;
}

// Overwrites the header's object count, leaving the bytes as they are.
inline void SetObjectCount(CCCPacket& packet, unsigned count)
{
    packet.msgBytes[1] = uint8_t((packet.msgBytes[1] & ~0x70u) | (count & 7u) << 4);
}

// A revision 3.0 extended message of one packet: extended header and data,
// padded to whole data objects as on the line.
inline CCCPacket ExtendedMessage(uint16_t type, uint16_t extHeader, const std::vector<uint8_t>& data)
{
    CCCPacket packet;
    packet.orderedSet = kOsSop;
    packet.preambleFound = true;
    packet.bytesValid = true;
    packet.crcGood = true;
    const size_t objects = (2 + data.size() + 3) / 4;
    const uint16_t header = uint16_t(kHeaderExtendedBit | kHeaderRev30 | (objects & 7u) << 12 | type);
    packet.msgBytes[0] = uint8_t(header);
    packet.msgBytes[1] = uint8_t(header >> 8);
    packet.msgBytes[2] = uint8_t(extHeader);
    packet.msgBytes[3] = uint8_t(extHeader >> 8);
    for (size_t i = 0; i < data.size() && 4 + i < packet.msgBytes.size(); ++i)
        packet.msgBytes[4 + i] = data[i];
    packet.msgByteCount = int32_t(2 + objects * 4);
    return packet;
}

// Attaches a reassembled block the way the sequence tracking leaves it.
inline void AttachBlock(CCCPacket& packet, SharedBytes block, uint32_t totalSize,
                        uint32_t chunkOffset, int32_t chunkLength, bool owns)
{
    packet.extBuffer = std::move(block);
    packet.extTotalSize = totalSize;
    packet.extChunkOffset = chunkOffset;
    packet.extChunkLength = chunkLength;
    packet.extOwnsBuffer = owns;
}

inline std::vector<uint8_t> LeBytes(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(word >> (8 * k)));
    }
    return bytes;
}

}  // namespace kovaro::test
