#include "pd/message_payload.h"

#include <algorithm>

#include "capture/little_endian.h"
#include "pd/message_header.h"
#include "pd/message_types.h"

namespace kovaro {

bool ReceivedExtendedMessage(const CCCPacket& packet)
{
    return packet.msgByteCount >= kDataObjectOffset && IsExtendedMessage(packet);
}

int DataObjectsPresent(const CCCPacket& packet)
{
    const int counted = std::clamp<int>(packet.msgByteCount, 0, kMaxMsgBytes);
    if (counted < kDataObjectOffset)
        return 0;
    const int received = (counted - kDataObjectOffset) / kDataObjectSize;
    return std::min(int(HeaderObjectCount(messageHeader(packet))), received);
}

std::span<const uint8_t> FirstChunkBlock(const CCCPacket& packet)
{
    if (!packet.extBuffer || packet.extTotalSize == 0 || packet.extChunkOffset != 0)
        return {};
    const size_t size = std::min(size_t(packet.extTotalSize), packet.extBuffer->size());
    return {packet.extBuffer->data(), size};
}

uint32_t Le32At(std::span<const uint8_t> bytes, size_t offset)
{
    return ReadLe32(bytes.data() + offset);
}

}  // namespace kovaro
