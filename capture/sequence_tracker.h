#pragma once
// Follows the message sequence while the store inserts packets in arrival
// order: which end of the link sent each message across power role swaps,
// which Source_Capabilities a Request answers, and the data of chunked
// extended messages put back together.
#include <cstdint>
#include <vector>

#include "capture/cc_packet.h"
#include "capture/packet_stats.h"

namespace kovaro {

class SequenceTracker {
public:
    // Back to the state of an empty capture.
    void Reset();
    // Sets the sender side, the Request's capabilities link and the
    // reassembly fields of a freshly decoded packet, in that order.
    void Track(CCCPacket& packet);
    void Count(const CCCPacket& packet);
    const PacketStats& Stats() const { return stats_; }
    // What the next Request from the sink will link to.
    const CCCPacket* LastSourceCaps() const { return lastSourceCaps_; }
    // The store is about to delete this packet: drop every reference to it.
    void Forget(const CCCPacket& packet);

private:
    uint32_t SopSenderSide(CCCPacket& packet);
    uint32_t CableSenderSide(const CCCPacket& packet) const;
    void FollowSwap(unsigned controlType, uint16_t header, uint32_t& side);
    void Reassemble(CCCPacket& packet);
    void CopyChunk(CCCPacket& packet, int length);
    void DropPending();

    uint32_t srcSide_ = 1;
    uint32_t snkSide_ = 2;
    uint32_t ufpSide_ = 0;  // 0 until the first SOP message shows the data roles
    uint32_t dfpSide_ = 0;
    bool swapActive_ = false;
    bool swapAccepted_ = false;
    uint32_t swapInitiator_ = 0;
    bool initiatorReady_ = false;
    bool partnerReady_ = false;
    uint32_t swapSrcSide_ = 1;  // the roles' ends when the swap began
    uint32_t swapSnkSide_ = 2;
    const CCCPacket* lastSourceCaps_ = nullptr;

    // The buffer is shared with the chunk packets, so it outlives any of them.
    SharedBytes extPending_;
    int extExpectedChunk_ = -1;
    uint32_t extTotal_ = 0;
    uint32_t extFilled_ = 0;

    PacketStats stats_;
};

}  // namespace kovaro
