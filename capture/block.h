#pragma once
// The analyzer's stream is a sequence of 64-byte blocks. This header knows the
// framing of one block; it never looks outside the 64 bytes it is given.
#include <cstdint>
#include <cstring>

#include "capture/little_endian.h"
#include "capture/vbus_info.h"

namespace kovaro {

inline constexpr size_t kBlockSize = 64;
inline constexpr uint16_t kInfoBlockWord = 0xFFF0;
inline constexpr uint16_t kSampleBlockBit = 0x2000;
inline constexpr int kMaxSamplesPerBlock = 3;
inline constexpr size_t kSampleRecordSize = 16;
inline constexpr size_t kEdgeBytesOffset = 8;
inline constexpr size_t kEdgeBytesPerBlock = 56;
inline constexpr int kDefaultTickDivisor = 20;


enum class BlockKind { Info, Samples, Edges };

inline BlockKind KindOfBlock(const uint8_t* block)
{
    const uint16_t w0 = ReadLe16(block);
    if (w0 == kInfoBlockWord)
        return BlockKind::Info;
    return (w0 & kSampleBlockBit) ? BlockKind::Samples : BlockKind::Edges;
}

// The count field can say up to 15, but only three records fit in a block;
// anything above three is read as three.
inline int SampleCountFieldOf(const uint8_t* block) { return ReadLe16(block) & 0x0F; }

inline int SampleCountOf(const uint8_t* block)
{
    const int n = SampleCountFieldOf(block);
    return n > kMaxSamplesPerBlock ? kMaxSamplesPerBlock : n;
}

RawSample ReadSampleRecord(const uint8_t* block, int k);

struct EdgeBlockHeader {
    uint8_t sequence = 0;  // 0..7 from a sound analyzer
    uint8_t counter = 0;   // advances when the sequence wraps from 7 to 0
    int channel = 0;       // 0 = CC1, 1 = CC2
    uint32_t timeStamp = 0;
    int tickDivisor = kDefaultTickDivisor;
};

EdgeBlockHeader ReadEdgeBlockHeader(const uint8_t* block);

}  // namespace kovaro
