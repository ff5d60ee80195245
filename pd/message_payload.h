#pragma once
// What the description texts may read of a packet: the data objects that the
// counted message bytes really hold, and the reassembled block of an extended
// message. A header can announce more objects than were received, and a block
// can be announced larger than its buffer; the texts then describe what is
// there and never read past it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "capture/cc_packet.h"

namespace kovaro {

// Bits hi..lo of a 32-bit field, shifted down to bit 0.
constexpr uint32_t Bits(uint32_t value, int hi, int lo)
{
    const uint32_t width = uint32_t(hi - lo + 1);
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
    return (value >> lo) & mask;
}

constexpr bool Bit(uint32_t value, int n) { return ((value >> n) & 1u) != 0; }

// IsExtendedMessage, from a header that was received: with fewer than two
// counted bytes the packet has no header to judge by.
bool ReceivedExtendedMessage(const CCCPacket& packet);

// The header's Number of Data Objects, limited to the objects that lie
// completely within the first msgByteCount bytes.
int DataObjectsPresent(const CCCPacket& packet);

// The reassembled data block as its first chunk describes it: empty unless the
// packet has a block, extTotalSize is not 0 and extChunkOffset is 0. At most
// extTotalSize bytes, and never more than the buffer holds.
std::span<const uint8_t> FirstChunkBlock(const CCCPacket& packet);

// The 32-bit little-endian value at offset; the caller checks the length.
uint32_t Le32At(std::span<const uint8_t> bytes, size_t offset);

}  // namespace kovaro
