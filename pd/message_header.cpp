#include "pd/message_header.h"

#include "capture/little_endian.h"

namespace kovaro {
namespace {

uint16_t Le16At(const CCCPacket& packet, int offset)
{
    return ReadLe16(packet.msgBytes.data() + offset);
}

}  // namespace

uint16_t messageHeader(const CCCPacket& packet) { return Le16At(packet, kHeaderOffset); }

uint16_t extendedHeader(const CCCPacket& packet) { return Le16At(packet, kExtendedHeaderOffset); }

uint32_t dataObject(const CCCPacket& packet, int n)
{
    if (n < 1 || n > kMaxDataObjects)
        return 0;
    const int offset = kDataObjectOffset + kDataObjectSize * (n - 1);
    return uint32_t(Le16At(packet, offset)) | uint32_t(Le16At(packet, offset + 2)) << 16;
}

int MessageTypeCode(const CCCPacket& packet) { return int(HeaderMessageType(messageHeader(packet))); }

}  // namespace kovaro
