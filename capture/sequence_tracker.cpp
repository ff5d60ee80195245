#include "capture/sequence_tracker.h"

#include <algorithm>
#include <array>

#include "pd/message_header.h"
#include "pd/message_types.h"
#include "pd/ordered_set.h"

namespace kovaro {
namespace {

constexpr uint32_t kSideCablePlug = 3;

constexpr int kExtendedHeaderSize = 2;
// Data bytes of one full chunk (seven data objects minus the extended header)
// and of a whole extended message.
constexpr unsigned kMaxChunkData = 26;
constexpr unsigned kMaxExtendedData = 260;
constexpr int kMaxChunkNumber = 9;

constexpr float kMinUiUs = 3.03f;
constexpr float kMaxUiUs = 3.7f;

uint32_t OtherSide(uint32_t side) { return side == 1 ? 2 : 1; }

// Read from the header alone; which ordered sets count is up to the caller.
// The values index kByTypeCounters.
enum class MessageClass { kControl = 0, kData = 1, kExtended = 2 };

MessageClass ClassOf(uint16_t header)
{
    if (HeaderExtended(header))
        return MessageClass::kExtended;
    return HeaderObjectCount(header) == 0 ? MessageClass::kControl : MessageClass::kData;
}

bool IsSoftReset(uint16_t header)
{
    return ClassOf(header) == MessageClass::kControl && HeaderMessageType(header) == kCtrlSoftReset;
}

// Copies up to length bytes of the data after the extended header to
// buffer[offset] (the callers keep offset + length within the buffer), never
// reading beyond the bytes the packet counted: what it lacks stays zero.
void CopyData(const CCCPacket& packet, std::vector<uint8_t>& buffer, uint32_t offset, int length)
{
    const int available = std::clamp(packet.msgByteCount - kExtendedDataOffset, 0,
                                     kMaxMsgBytes - kExtendedDataOffset);
    const auto from = packet.msgBytes.begin() + kExtendedDataOffset;
    std::copy_n(from, std::min(length, available), buffer.begin() + offset);
}

// Indexed by ordered set; every kind outside 1-7 goes to the first entry.
constexpr std::array<int32_t PacketStats::*, 8> kOrderedSetCounters = {
    &PacketStats::otherOrderedSet, &PacketStats::sop,           &PacketStats::sopPrime,
    &PacketStats::sopDoublePrime,  &PacketStats::hardReset,     &PacketStats::cableReset,
    &PacketStats::sopPrimeDebug,   &PacketStats::sopDoublePrimeDebug,
};

constexpr std::array<std::array<int32_t, 32> PacketStats::*, 3> kByTypeCounters = {
    &PacketStats::controlByType, &PacketStats::dataByType, &PacketStats::extendedByType,
};

}  // namespace

void SequenceTracker::Reset() { *this = SequenceTracker(); }

void SequenceTracker::Track(CCCPacket& packet)
{
    switch (packet.orderedSet) {
    case kOsSop:
        packet.senderSide = SopSenderSide(packet);
        break;
    case kOsSopPrime:
    case kOsSopDoublePrime:
        packet.senderSide = CableSenderSide(packet);
        break;
    default:
        packet.senderSide = 0;
        break;
    }
    Reassemble(packet);
}

uint32_t SequenceTracker::CableSenderSide(const CCCPacket& packet) const
{
    if (HeaderFromCablePlug(messageHeader(packet)))
        return kSideCablePlug;
    return (dfpSide_ == 0 || dfpSide_ == srcSide_) ? srcSide_ : 0;
}

uint32_t SequenceTracker::SopSenderSide(CCCPacket& packet)
{
    const uint16_t header = messageHeader(packet);
    const bool dfp = HeaderDataRoleDfp(header);
    // While the power roles change hands the power role bit is unreliable;
    // the data roles stay put.
    uint32_t side = (swapActive_ && ufpSide_ != 0) ? (dfp ? dfpSide_ : ufpSide_)
                                                    : (HeaderPowerRoleSource(header) ? srcSide_ : snkSide_);
    if (ufpSide_ == 0) {
        dfpSide_ = dfp ? side : OtherSide(side);
        ufpSide_ = OtherSide(dfpSide_);
    }

    const unsigned type = HeaderMessageType(header);
    switch (ClassOf(header)) {
    case MessageClass::kControl:
        if (type == kCtrlPrSwap) {
            swapActive_ = true;
            swapInitiator_ = side;
            swapAccepted_ = initiatorReady_ = partnerReady_ = false;
            swapSrcSide_ = srcSide_;
            swapSnkSide_ = snkSide_;
        } else if (swapActive_) {
            FollowSwap(type, header, side);
        }
        break;
    case MessageClass::kData:
        if (type == kDataSourceCapabilities && side == srcSide_)
            lastSourceCaps_ = &packet;
        else if (type == kDataRequest && side == snkSide_)
            packet.requestedCaps = lastSourceCaps_;
        break;
    case MessageClass::kExtended:
        break;
    }
    return side;
}

void SequenceTracker::FollowSwap(unsigned controlType, uint16_t header, uint32_t& side)
{
    switch (controlType) {
    case kCtrlAccept:
        swapAccepted_ = true;
        break;
    case kCtrlReject:
    case kCtrlWait:
        swapActive_ = false;
        break;
    case kCtrlPsRdy: {
        if (!swapAccepted_)
            break;
        // Each end announces with its PS_RDY the role it has just taken: the
        // end that did not hold it when the swap began. The other role moves
        // off that end at once, so that a lost second PS_RDY never leaves
        // both roles on one end.
        const bool source = HeaderPowerRoleSource(header);
        uint32_t& changed = source ? srcSide_ : snkSide_;
        uint32_t& other = source ? snkSide_ : srcSide_;
        changed = OtherSide(source ? swapSrcSide_ : swapSnkSide_);
        if (other == changed)
            other = OtherSide(changed);
        side = changed;
        const bool fromInitiator = side == swapInitiator_;
        (fromInitiator ? initiatorReady_ : partnerReady_) = true;
        if (initiatorReady_ && partnerReady_)
            swapActive_ = false;
        break;
    }
    default:
        break;
    }
}

void SequenceTracker::Reassemble(CCCPacket& packet)
{
    const uint16_t header = messageHeader(packet);
    if (IsResetKind(packet.orderedSet) || IsSoftReset(header)) {
        DropPending();
        return;
    }
    if (!IsSopKind(packet.orderedSet) || !HeaderExtended(header))
        return;

    const uint16_t extHeader = extendedHeader(packet);
    const unsigned dataSize = ExtHeaderDataSize(extHeader);
    const bool chunked = ExtHeaderChunked(extHeader);
    // A chunk request announces no data of its own (its Data Size is 0), so
    // it must neither describe itself nor abandon the message it asks about.
    if (chunked && ExtHeaderRequestChunk(extHeader))
        return;
    if (!chunked || dataSize < kMaxChunkData) {
        if (dataSize != 0) {
            auto own = SharedBytes::Make(std::vector<uint8_t>(dataSize));
            CopyData(packet, *own, 0, int(dataSize));
            packet.extOwnsBuffer = false;
            packet.extBuffer = std::move(own);
            packet.extTotalSize = dataSize;
            packet.extChunkOffset = 0;
            packet.extChunkLength = int32_t(dataSize);
        }
        DropPending();
        return;
    }

    // Data Size is at least one full chunk here, so it is never below the
    // chunk length. A chunk without data objects has nothing to contribute.
    const int chunkLength = int(HeaderObjectCount(header)) * kDataObjectSize - kExtendedHeaderSize;
    if (chunkLength <= 0 || dataSize > kMaxExtendedData) {
        DropPending();
        return;
    }

    const int chunkNumber = int(ExtHeaderChunkNumber(extHeader));
    if (extPending_ && (chunkNumber != extExpectedChunk_ || dataSize != extTotal_))
        DropPending();
    if (extPending_) {
        // Never 0: a message is finished as soon as it is filled.
        const int length = std::min(int(extTotal_ - extFilled_), chunkLength);
        packet.extOwnsBuffer = false;
        CopyChunk(packet, length);
        return;
    }
    if (chunkNumber != 0)
        return;
    extPending_ = SharedBytes::Make(std::vector<uint8_t>(dataSize));
    extTotal_ = dataSize;
    extFilled_ = 0;
    extExpectedChunk_ = 0;
    packet.extOwnsBuffer = true;
    CopyChunk(packet, chunkLength);
}

void SequenceTracker::CopyChunk(CCCPacket& packet, int length)
{
    packet.extBuffer = extPending_;
    packet.extTotalSize = extTotal_;
    packet.extChunkOffset = extFilled_;
    packet.extChunkLength = length;
    CopyData(packet, *extPending_, extFilled_, length);
    extFilled_ += uint32_t(length);
    if (extFilled_ == extTotal_ || ++extExpectedChunk_ > kMaxChunkNumber)
        DropPending();
}

// The packets that received the buffer keep it.
void SequenceTracker::DropPending()
{
    extPending_.reset();
    extExpectedChunk_ = -1;
    extTotal_ = 0;
    extFilled_ = 0;
}

void SequenceTracker::Forget(const CCCPacket& packet)
{
    if (lastSourceCaps_ == &packet)
        lastSourceCaps_ = nullptr;
}

void SequenceTracker::Count(const CCCPacket& packet)
{
    PacketStats& s = stats_;
    ++s.total;
    if (packet.channel == 0)
        ++s.onCc1;
    if (packet.channel == 1)
        ++s.onCc2;
    if (!packet.preambleFound)
        ++s.noPreamble;
    const bool sopKind = IsSopKind(packet.orderedSet);
    if (sopKind && !packet.crcGood)
        ++s.crcBad;
    if (!packet.eopFound)
        ++s.noEop;
    // An unmeasured unit interval (0) counts as out of range too.
    if (packet.avgUiUs < kMinUiUs || packet.avgUiUs > kMaxUiUs)
        ++s.uiOutOfRange;
    const size_t kind = packet.orderedSet < kOrderedSetCounters.size() ? packet.orderedSet : 0;
    ++(s.*kOrderedSetCounters[kind]);

    const uint16_t header = messageHeader(packet);
    if (packet.orderedSet == kOsSop) {
        ++(HeaderPowerRoleSource(header) ? s.sopFromSource : s.sopFromSink);
        ++(HeaderDataRoleDfp(header) ? s.sopFromDfp : s.sopFromUfp);
    }
    if (sopKind && packet.crcGood)
        ++(s.*kByTypeCounters[size_t(ClassOf(header))])[HeaderMessageType(header)];
}

}  // namespace kovaro
