#pragma once
// Builds USB PD messages and turns them into the bit sequence a port transmits:
// preamble, ordered set, 4b5b-coded bytes with CRC-32, EOP.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kovaro::sim {

// Start-of-packet kinds and the two reset signals.
enum class Sop : uint8_t {
    kSop,
    kSopPrime,
    kSopDoublePrime,
    kSopPrimeDebug,
    kSopDoublePrimeDebug,
    kHardReset,
    kCableReset,
};

// Resets are an ordered set alone; every other kind carries a message.
bool CarriesMessage(Sop sop);

// Specification revision field values.
enum SpecRevision : uint8_t { kRev10 = 0, kRev20 = 1, kRev30 = 2 };

struct PdHeader {
    uint8_t messageType = 0;         // 5 bits; revision 1.0/2.0 use only 4
    bool dataRoleDfp = false;        // SOP only
    uint8_t specRevision = kRev30;
    bool powerRoleOrCablePlug = false;  // SOP: sent by the source; SOP'/SOP'': sent by a cable plug
    uint8_t messageId = 0;           // 0-7
    uint8_t numDataObjects = 0;      // 0-7
    bool extended = false;
};

uint16_t PackHeader(const PdHeader& header);

struct ExtendedHeader {
    uint16_t dataSize = 0;  // 9 bits
    bool requestChunk = false;
    uint8_t chunkNumber = 0;  // 4 bits
    bool chunked = true;
};

uint16_t PackExtendedHeader(const ExtendedHeader& header);

// Chunked extended messages carry at most this many data bytes per chunk.
inline constexpr size_t kChunkDataBytes = 26;
// Largest Data Size a chunked extended message can announce.
inline constexpr size_t kMaxExtendedDataBytes = 260;

struct PdMessage {
    Sop sop = Sop::kSop;
    PdHeader header;
    std::vector<uint8_t> payload;  // data objects or extended header and data, wire order
};

PdMessage ControlMessage(Sop sop, PdHeader header);
PdMessage DataMessage(Sop sop, PdHeader header, std::span<const uint32_t> objects);
// Chunk `chunkNumber` of an extended message whose whole data is `data`; the
// chunk is padded with zeros to whole data objects, as PD 3.x sends it.
PdMessage ExtendedChunk(Sop sop, PdHeader header, std::span<const uint8_t> data, int chunkNumber);
// The receiver's request for chunk `chunkNumber` of an extended message.
PdMessage ChunkRequest(Sop sop, PdHeader header, int chunkNumber);
PdMessage ResetSignal(Sop sop);

size_t ChunkCount(size_t dataSize);

// Header and payload in wire order, without the CRC.
std::vector<uint8_t> MessageBytes(const PdMessage& message);

// PD's CRC-32 (reflected 0x04C11DB7, preset and final inversion all ones).
uint32_t PdCrc32(std::span<const uint8_t> bytes);

// 4b5b line symbols; bit 0 of a code is transmitted first.
inline constexpr std::array<uint8_t, 16> kDataSymbolCodes = {
    0x1E, 0x09, 0x14, 0x15, 0x0A, 0x0B, 0x0E, 0x0F, 0x12, 0x13, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D,
};
inline constexpr uint8_t kSync1 = 0x18;
inline constexpr uint8_t kSync2 = 0x11;
inline constexpr uint8_t kSync3 = 0x06;
inline constexpr uint8_t kRst1 = 0x07;
inline constexpr uint8_t kRst2 = 0x19;
inline constexpr uint8_t kEop = 0x0D;

std::array<uint8_t, 4> OrderedSetSymbols(Sop sop);

inline constexpr size_t kPreambleBits = 64;
inline constexpr size_t kSymbolBits = 5;
// Where the message bytes start in a transmission's bits.
inline constexpr size_t kPayloadBitOffset = kPreambleBits + 4 * kSymbolBits;

// The whole transmission, one byte (0 or 1) per bit in transmission order.
std::vector<uint8_t> EncodeTransmission(const PdMessage& message);

}  // namespace kovaro::sim
