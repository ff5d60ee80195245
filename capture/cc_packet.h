#pragma once
// One burst of activity on one CC line: its edge timing, the bits recovered
// from it, the PD message decoded from the bits and the sequence annotations.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/compact_bytes.h"
#include "capture/edge_buffer.h"
#include "capture/message_bytes.h"
#include "capture/packed_bits.h"

namespace kovaro {

class CCaptureStore;

// Ordered sets of a packet.
enum OrderedSet : uint32_t {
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
    int32_t index = -1;
    bool marked = false;

    // Time
    uint64_t startTimeAbs = 0;
    uint64_t relTimeUs = 0;
    // The first edge on the channel's edge counter clock (ticks, never
    // wrapping): with the widths it places every edge exactly, finer than
    // the microseconds of startTimeAbs.
    uint64_t startTick = 0;

    // Supply snapshot
    bool hasVbusInfo = false;
    uint16_t vbusMv = 0;
    int16_t vbusMa = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
    int16_t cc1Ma = 0;
    int16_t cc2Ma = 0;

    // Edge capture; released once the packet is decoded
    int32_t channel = 0;
    int32_t tickDivisor = 20;
    int32_t edgeCount = 0;
    EdgeBuffer edges;

    // Bit extraction
    int32_t widthSum = 0;
    std::array<int32_t, 5> classCount{};
    int32_t repairedCount = 0;
    // The bits come from the second reading for damaged pulse trains, not
    // from the plain one (which found no valid message in them).
    bool recovered = false;
    PackedBits bits;
    int32_t bitCount = 0;
    bool preambleFound = false;
    int32_t preambleStart = -1;
    int32_t preambleLength = 0;
    int32_t firstDataBit = -1;
    float avgUiUs = 0.0f;

    // Symbols and ordered set
    CompactBytes symbols;  // one 4b5b code per byte
    int32_t symbolCount = 0;
    int32_t eopPos = -1;
    bool eopFound = false;
    std::array<uint8_t, 4> sopSymbols{0xFE, 0xFE, 0xFE, 0xFE};
    uint32_t orderedSet = kOsNone;

    // Message bytes
    MessageBytes msgBytes;
    int32_t msgByteCount = 0;
    bool bytesValid = false;
    uint32_t crcReceived = 0;
    bool crcGood = false;

    // Message-sequence annotations
    uint32_t senderSide = 0;
    const CCCPacket* requestedCaps = nullptr;
    bool extOwnsBuffer = false;
    // Shared by every chunk of one reassembled message, so that deleting the
    // chunk that started it never leaves the later chunks pointing at nothing.
    std::shared_ptr<std::vector<uint8_t>> extBuffer;
    uint32_t extTotalSize = 0;
    uint32_t extChunkOffset = 0;
    int32_t extChunkLength = 0;

    // Resets everything that bit extraction, message decoding and sequence
    // tracking fill, so a packet can be decoded afresh.
    void ResetDecoded();
};

}  // namespace kovaro
