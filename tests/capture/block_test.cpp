#include <gtest/gtest.h>

#include "capture/block.h"
#include "capture/time_stamp_extender.h"
#include "stream_builders.h"

namespace kovaro {
namespace {

using test::Block;

TEST(Block, KindComesFromTheFirstWord)
{
    struct Case { uint16_t w0; BlockKind kind; int samples; };
    const Case cases[] = {
        {0xFFF0, BlockKind::Info, 0},     // bit 13 set, count 0: a sample parser finds nothing
        {0x2000, BlockKind::Samples, 0},
        {0x2003, BlockKind::Samples, 3},
        {0x200F, BlockKind::Samples, 3},  // count above what fits reads as three
        {0x0000, BlockKind::Edges, 0},
        {0x4FF7, BlockKind::Edges, 0},
    };
    for (const Case& c : cases) {
        Block b{};
        WriteLe16(b.data(), c.w0);
        EXPECT_EQ(KindOfBlock(b.data()), c.kind) << std::hex << c.w0;
        if (c.kind != BlockKind::Edges) {
            EXPECT_EQ(SampleCountOf(b.data()), c.samples) << std::hex << c.w0;
        }
    }
}

TEST(Block, SampleRecordFields)
{
    Block b{};
    WriteLe16(b.data(), 0x2003);
    uint8_t* r = b.data() + 2 + 32;  // record 2 ends at byte 49
    WriteLe32(r, 0xFFFFFF00u);
    WriteLe16(r + 4, 48000);
    WriteLe16(r + 6, uint16_t(-3));
    WriteLe16(r + 8, 1700);
    WriteLe16(r + 10, 5);
    WriteLe16(r + 12, 400);
    WriteLe16(r + 14, uint16_t(-32768));
    const RawSample s = ReadSampleRecord(b.data(), 2);
    EXPECT_EQ(s.timeStamp, 0xFFFFFF00u);
    EXPECT_EQ(s.vbusMv, 48000);
    EXPECT_EQ(int16_t(s.vbusCurrent), -3);
    EXPECT_EQ(s.cc1Mv, 1700);
    EXPECT_EQ(s.cc1Current, 5);
    EXPECT_EQ(s.cc2Mv, 400);
    EXPECT_EQ(int16_t(s.cc2Current), -32768);
}

TEST(Block, EdgeHeaderFieldsAndDivisorWord)
{
    struct Case { uint16_t w0; uint16_t divisorWord; int sequence, counter, channel, divisor; };
    const Case cases[] = {
        {0x0000, 0x0000, 0, 0, 0, 20},
        {0x4FF7, 0x000B, 7, 255, 1, 12},
        {0x8123, 0xFF07, 3, 0x12, 0, 8},  // bit 15 and the divisor's high byte are ignored
        {0x0009, 0x0100, 9, 0, 0, 1},     // an out-of-range sequence stays visible
    };
    for (const Case& c : cases) {
        Block b{};
        WriteLe16(b.data(), c.w0);
        WriteLe32(b.data() + 2, 123456789);
        WriteLe16(b.data() + 6, c.divisorWord);
        const EdgeBlockHeader h = ReadEdgeBlockHeader(b.data());
        EXPECT_EQ(h.sequence, c.sequence);
        EXPECT_EQ(h.counter, c.counter);
        EXPECT_EQ(h.channel, c.channel);
        EXPECT_EQ(h.tickDivisor, c.divisor);
        EXPECT_EQ(h.timeStamp, 123456789u);
    }
}

TEST(TimeStampExtender, AddsTheWrapsOfThe32BitCounter)
{
    TimeStampExtender clock;
    EXPECT_EQ(clock.Extend(4294967040u), 4294967040u);
    EXPECT_EQ(clock.Extend(256), 4294967296u + 256);  // 512 us later, not backwards
    EXPECT_EQ(clock.Extend(256), 4294967296u + 256);  // equal stamps do not wrap
    EXPECT_EQ(clock.Extend(100), 2 * 4294967296u + 100);
    clock.Reset();
    EXPECT_EQ(clock.Extend(5), 5u);
}

}  // namespace
}  // namespace kovaro
