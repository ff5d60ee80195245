#pragma once
// One burst of activity on one CC line as a store keeps it: where it lies in
// the record file, its timing, the bits recovered from its pulses, the PD
// message decoded from the bits and the sequence annotations. The pulses
// themselves stay with the EdgePacket that is decoded.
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

// A store holds millions of these, so every field is as wide as its bounds
// need (kMaxEdgeEntries pulses and bits, kMaxMsgBytes bytes, file offsets
// below 2^48) and the narrow ones fill what the wide ones leave: 152 bytes.
struct CCCPacket {
    const CCaptureStore* store = nullptr;

    // Placement in the record file; each offset shares its eight bytes with
    // a 16-bit field.
    uint64_t firstBlockOffset : 48 = 0;
    int16_t tickDivisor = 20;
    uint64_t lastByteOffset : 48 = 0;
    int16_t edgeCount = 0;
    // The latest edge block of this packet's channel numbered 0 from which a
    // reader starting afresh (as on a slice of the record file) times the line
    // before this packet's first edge: the packet decodes whole from there.
    uint64_t resumeBlockOffset : 48 = 0;
    int16_t preambleStart = -1;
    // The edge block whose idle gap (or lost-block break) ended the packet;
    // a reader must see it to hand the packet over.
    uint64_t closeBlockOffset : 48 = 0;
    int16_t preambleLength = 0;

    // Time
    uint64_t relTimeUs = 0;
    // The first edge on the channel's edge counter clock (ticks, never
    // wrapping): with the widths it places every edge exactly, finer than
    // the microseconds of its start.
    uint64_t startTick = 0;

    // Bits and message; the symbols are read from the bits. Each container's
    // tail padding holds the 16-bit fields after it (no_unique_address lets it).
    [[no_unique_address]] PackedBits bits;
    int16_t bitCount = 0;
    int16_t firstDataBit = -1;
    int16_t eopPos = -1;
    [[no_unique_address]] MessageBytes msgBytes;
    int16_t msgByteCount = 0;
    int16_t repairedCount = 0;
    int16_t extChunkLength = 0;

    // Message-sequence annotations
    const CCCPacket* requestedCaps = nullptr;
    // Shared by every chunk of one reassembled message, so that deleting the
    // chunk that started it never leaves the later chunks pointing at nothing.
    SharedBytes extBuffer;

    int32_t widthSum = 0;
    float avgUiUs = 0.0f;
    uint32_t crcReceived = 0;
    int32_t index = -1;

    // Supply snapshot
    uint16_t vbusMv = 0;
    int16_t vbusMa = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
    int16_t cc1Ma = 0;
    int16_t cc2Ma = 0;
    uint16_t extTotalSize = 0;
    uint16_t extChunkOffset = 0;

    PulseClassCounts classCount{};
    int8_t channel = 0;
    uint8_t orderedSet = kOsNone;
    uint8_t senderSide = 0;
    bool marked : 1 = false;
    bool hasVbusInfo : 1 = false;
    // The bits come from the second reading for damaged pulse trains, not
    // from the plain one (which found no valid message in them).
    bool recovered : 1 = false;
    bool preambleFound : 1 = false;
    bool eopFound : 1 = false;
    bool bytesValid : 1 = false;
    bool crcGood : 1 = false;
    bool extOwnsBuffer : 1 = false;

    // Resets everything that bit extraction, message decoding and sequence
    // tracking fill, so a packet can be decoded afresh.
    void ResetDecoded();
    // Makes this a fresh packet that keeps the room of its bits and message
    // bytes, so that the next packet built in it allocates nothing.
    void Renew();
};

static_assert(sizeof(CCCPacket) <= 152, "a stored packet grew");

}  // namespace kovaro
