#include "capture/block.h"

namespace kovaro {

RawSample ReadSampleRecord(const uint8_t* block, int k)
{
    const uint8_t* r = block + 2 + kSampleRecordSize * size_t(k);
    RawSample s;
    s.timeStamp = ReadLe32(r);
    s.vbusMv = ReadLe16(r + 4);
    s.vbusCurrent = ReadLe16(r + 6);
    s.cc1Mv = ReadLe16(r + 8);
    s.cc1Current = ReadLe16(r + 10);
    s.cc2Mv = ReadLe16(r + 12);
    s.cc2Current = ReadLe16(r + 14);
    return s;
}

EdgeBlockHeader ReadEdgeBlockHeader(const uint8_t* block)
{
    const uint16_t w0 = ReadLe16(block);
    EdgeBlockHeader h;
    h.sequence = uint8_t(w0 & 0x0F);  // 8..15 never continue the numbering
    h.counter = uint8_t((w0 >> 4) & 0xFF);
    h.channel = (w0 >> 14) & 1;
    h.timeStamp = ReadLe32(block + 2);
    const uint16_t divisorWord = ReadLe16(block + 6);
    h.tickDivisor = divisorWord == 0 ? kDefaultTickDivisor : (divisorWord & 0xFF) + 1;
    return h;
}

}  // namespace kovaro
