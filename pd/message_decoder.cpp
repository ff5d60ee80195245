#include "pd/message_decoder.h"

#include <algorithm>
#include <array>
#include <span>

#include "capture/little_endian.h"
#include "pd/crc32.h"
#include "pd/ordered_set.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

constexpr int kCrcSize = 4;
// Ordered set, three bytes and the EOP. Shorter packets are refused before any
// byte is assembled, so they keep a byte count of 0.
constexpr int32_t kMinMessageSymbols = 11;
constexpr uint32_t kCrcNotRead = 0xFFFFFFFFu;

}  // namespace

bool AssembleMessage(CCCPacket& packet)
{
    // Start clean so that a packet decoded a second time keeps nothing stale.
    packet.msgBytes.clear();
    packet.msgByteCount = 0;
    packet.bytesValid = false;
    packet.crcReceived = 0;
    packet.crcGood = false;

    if (IsResetKind(packet.orderedSet))
        return true;
    if (!IsSopKind(packet.orderedSet))
        return false;

    packet.crcReceived = kCrcNotRead;
    const int32_t symbolCount = SymbolCount(packet);
    if (!packet.eopFound || symbolCount < kMinMessageSymbols)
        return false;

    // Assembled here, then held in the packet in just the room it takes.
    std::array<uint8_t, kMaxMsgBytes> bytes;
    int32_t count = 0;
    const auto stopped = [&] {
        packet.msgBytes.assign(bytes.data(), size_t(count));
        packet.msgByteCount = count;
        return false;
    };
    for (int32_t i = kFirstMessageSymbol;; i += 2) {
        if (i >= symbolCount)
            return stopped();
        const uint8_t low = SymbolAt(packet, i);
        if (low == kSymbolEop)
            break;
        const uint8_t high = i + 1 < symbolCount ? SymbolAt(packet, i + 1) : kSymbolInvalid;
        if (!IsDataSymbol(low) || !IsDataSymbol(high) || count == kMaxMsgBytes)
            return stopped();
        bytes[size_t(count++)] = uint8_t(low | high << 4);
    }

    if (count < kCrcSize)
        return stopped();
    packet.msgBytes.assign(bytes.data(), size_t(count));
    packet.bytesValid = true;
    packet.msgByteCount = count - kCrcSize;
    packet.crcReceived = ReadLe32(bytes.data() + packet.msgByteCount);
    packet.crcGood = PdCrc32(std::span(bytes.data(), size_t(packet.msgByteCount))) == packet.crcReceived;
    return packet.crcGood;
}

bool IsValidMessage(const CCCPacket& packet)
{
    return IsResetKind(packet.orderedSet) || (IsSopKind(packet.orderedSet) && packet.crcGood);
}

bool DecodeMessage(CCCPacket& packet)
{
    DecodeSymbols(packet);
    DetectOrderedSet(packet);
    return AssembleMessage(packet);
}

}  // namespace kovaro
