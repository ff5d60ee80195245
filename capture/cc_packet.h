#pragma once
// One burst of activity on one CC line: its edge timing, the bits recovered
// from it, the PD message decoded from the bits and the sequence annotations.
#include <array>
#include <cstdint>
#include <vector>

#include "capture/message_bytes.h"
#include "capture/packed_bits.h"
#include "capture/shared_bytes.h"

namespace kovaro {

class CCaptureStore;

// Ordered sets of a packet.
enum OrderedSet : uint8_t {
    kOsNone = 0,
    kOsSop = 1,
    kOsSopPrime = 2,
    kOsSopDoublePrime = 3,
    kOsHardReset = 4,
    kOsCableReset = 5,
    kOsSopPrimeDebug = 6,
    kOsSopDoublePrimeDebug = 7,
    kOsTooShort = 254,
    kOsUnknown = 255,
};

// Pulses per class (PulseClass, glitch to too long); at most kMaxEdgeEntries.
using PulseClassCounts = std::array<int16_t, 5>;

// Fields are grouped by size, widest first, so that a store of millions of
// packets pays for no padding; counts are as wide as their bounds need
// (kMaxEdgeEntries pulses, kMaxMsgBytes bytes).
struct CCCPacket {
    // Placement and identity
    const CCaptureStore* store = nullptr;
    uint64_t firstBlockOffset = 0;
    uint64_t lastByteOffset = 0;
    // The latest edge block of this packet's channel numbered 0 from which a
    // reader starting afresh (as on a slice of the record file) times the line
    // before this packet's first edge: the packet decodes whole from there.
    uint64_t resumeBlockOffset = 0;
    // The edge block whose idle gap (or lost-block break) ended the packet;
    // a reader must see it to hand the packet over.
    uint64_t closeBlockOffset = 0;

    // Time
    uint64_t relTimeUs = 0;
    // The first edge on the channel's edge counter clock (ticks, never
    // wrapping): with the widths it places every edge exactly, finer than
    // the microseconds of its start.
    uint64_t startTick = 0;

    // The containers' tail padding holds the four-byte field after each
    // (no_unique_address lets it): a saving of 16 bytes on every packet.
    int32_t index = -1;
    // Bits and message; the symbols are read from the bits
    [[no_unique_address]] PackedBits bits;
    int32_t bitCount = 0;
    [[no_unique_address]] MessageBytes msgBytes;
    int32_t msgByteCount = 0;
    // Message-sequence annotations
    const CCCPacket* requestedCaps = nullptr;
    // Shared by every chunk of one reassembled message, so that deleting the
    // chunk that started it never leaves the later chunks pointing at nothing.
    SharedBytes extBuffer;

    int32_t widthSum = 0;
    float avgUiUs = 0.0f;
    uint32_t crcReceived = 0;

    // Supply snapshot
    uint16_t vbusMv = 0;
    int16_t vbusMa = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
    int16_t cc1Ma = 0;
    int16_t cc2Ma = 0;

    int16_t tickDivisor = 20;
    int16_t edgeCount = 0;
    PulseClassCounts classCount{};
    int16_t repairedCount = 0;
    int16_t preambleStart = -1;
    int16_t preambleLength = 0;
    int16_t firstDataBit = -1;
    int16_t eopPos = -1;
    uint16_t extTotalSize = 0;
    uint16_t extChunkOffset = 0;
    int16_t extChunkLength = 0;

    int8_t channel = 0;
    uint8_t orderedSet = kOsNone;
    uint8_t senderSide = 0;
    bool marked = false;
    bool hasVbusInfo = false;
    // The bits come from the second reading for damaged pulse trains, not
    // from the plain one (which found no valid message in them).
    bool recovered = false;
    bool preambleFound = false;
    bool eopFound = false;
    bool bytesValid = false;
    bool crcGood = false;
    bool extOwnsBuffer = false;

    // Resets everything that bit extraction, message decoding and sequence
    // tracking fill, so a packet can be decoded afresh.
    void ResetDecoded();
    // Makes this a fresh packet that keeps the room of its bits and message
    // bytes, so that the next packet built in it allocates nothing.
    void Renew();
};

}  // namespace kovaro
