#pragma once
// A packet as the edge stream builds it and decoding reads it: what is
// stored of every packet, and what matters only until it is decoded and
// placed in its store — its pulses and its start on the device's own clock.
#include <cstdint>

#include "capture/cc_packet.h"
#include "capture/edge_buffer.h"

namespace kovaro {

struct EdgePacket : CCCPacket {
    // Released once the packet is decoded
    EdgeBuffer edges;
    uint64_t startTimeAbs = 0;
};

}  // namespace kovaro
