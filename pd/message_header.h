#pragma once
// Layout of the message header, the data objects and the extended message
// header in CCCPacket::msgBytes, with one accessor per field.
#include <cstdint>

#include "capture/cc_packet.h"

namespace kovaro {

// Byte positions in msgBytes
inline constexpr int kHeaderOffset = 0;
inline constexpr int kDataObjectOffset = 2;
inline constexpr int kDataObjectSize = 4;
inline constexpr int kMaxDataObjects = 7;
inline constexpr int kExtendedHeaderOffset = 2;
inline constexpr int kExtendedDataOffset = 4;

// Message header
inline constexpr uint16_t kHeaderTypeMask = 0x1F;
// Revisions 1.0 and 2.0 define only four type bits; the fifth is ignored there.
inline constexpr uint16_t kHeaderTypeMaskRev20 = 0x0F;
inline constexpr uint16_t kHeaderDataRole = 1u << 5;  // SOP: 1 = DFP
inline constexpr int kHeaderRevisionShift = 6;
inline constexpr uint16_t kHeaderRevisionMask = 0x3;
inline constexpr uint16_t kHeaderPowerRole = 1u << 8;  // SOP: 1 = Source
inline constexpr uint16_t kHeaderCablePlug = 1u << 8;  // SOP'/SOP'': 1 = from a cable plug
inline constexpr int kHeaderMessageIdShift = 9;
inline constexpr uint16_t kHeaderMessageIdMask = 0x7;
inline constexpr int kHeaderObjectCountShift = 12;
inline constexpr uint16_t kHeaderObjectCountMask = 0x7;
inline constexpr uint16_t kHeaderExtended = 1u << 15;

// Values of the revision field
inline constexpr unsigned kRevision10 = 0;
inline constexpr unsigned kRevision20 = 1;
inline constexpr unsigned kRevision30 = 2;
inline constexpr unsigned kRevisionReserved = 3;

constexpr unsigned HeaderRevision(uint16_t header)
{
    return (header >> kHeaderRevisionShift) & kHeaderRevisionMask;
}

// Revision field 2 or 3, i.e. its upper bit: the fifth type bit and the
// extended bit only count in such headers.
constexpr bool HeaderRevision30OrLater(uint16_t header) { return HeaderRevision(header) >= kRevision30; }

constexpr unsigned HeaderMessageType(uint16_t header)
{
    return header & (HeaderRevision30OrLater(header) ? kHeaderTypeMask : kHeaderTypeMaskRev20);
}

constexpr bool HeaderDataRoleDfp(uint16_t header) { return (header & kHeaderDataRole) != 0; }
constexpr bool HeaderPowerRoleSource(uint16_t header) { return (header & kHeaderPowerRole) != 0; }
constexpr bool HeaderFromCablePlug(uint16_t header) { return (header & kHeaderCablePlug) != 0; }

constexpr unsigned HeaderMessageId(uint16_t header)
{
    return (header >> kHeaderMessageIdShift) & kHeaderMessageIdMask;
}

constexpr unsigned HeaderObjectCount(uint16_t header)
{
    return (header >> kHeaderObjectCountShift) & kHeaderObjectCountMask;
}

constexpr bool HeaderExtended(uint16_t header)
{
    return HeaderRevision30OrLater(header) && (header & kHeaderExtended) != 0;
}

// Extended message header
inline constexpr uint16_t kExtHeaderDataSizeMask = 0x1FF;
inline constexpr uint16_t kExtHeaderRequestChunk = 1u << 10;
inline constexpr int kExtHeaderChunkNumberShift = 11;
inline constexpr uint16_t kExtHeaderChunkNumberMask = 0xF;
inline constexpr uint16_t kExtHeaderChunked = 1u << 15;

constexpr unsigned ExtHeaderDataSize(uint16_t extHeader) { return extHeader & kExtHeaderDataSizeMask; }
constexpr bool ExtHeaderRequestChunk(uint16_t extHeader) { return (extHeader & kExtHeaderRequestChunk) != 0; }

constexpr unsigned ExtHeaderChunkNumber(uint16_t extHeader)
{
    return (extHeader >> kExtHeaderChunkNumberShift) & kExtHeaderChunkNumberMask;
}

constexpr bool ExtHeaderChunked(uint16_t extHeader) { return (extHeader & kExtHeaderChunked) != 0; }

// Reading the fields out of a packet's bytes
uint16_t messageHeader(const CCCPacket& packet);
uint16_t extendedHeader(const CCCPacket& packet);
// Data object n, counted from 1; 0 when n lies outside 1..kMaxDataObjects.
uint32_t dataObject(const CCCPacket& packet, int n);
// The message type field as far as the header's revision defines it: 0-31.
int MessageTypeCode(const CCCPacket& packet);

}  // namespace kovaro
