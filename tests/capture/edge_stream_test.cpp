#include <gtest/gtest.h>

#include "capture/edge_stream.h"
#include "stream_builders.h"

namespace kovaro {
namespace {

using test::CollectingSink;
using test::EdgeBlock;
using test::EdgeBlockSpec;
using test::EdgeBytes;

std::vector<int> Widths(const EdgePacket& p)
{
    std::vector<int> w;
    for (int i = 0; i < p.edgeCount; ++i)
        w.push_back(p.edges[size_t(i)].width);
    return w;
}

struct Fixture : ::testing::Test {
    CollectingSink sink;
    EdgeStream stream{sink};
    uint64_t offset = 128;
    uint8_t counter = 0;
    uint8_t sequence = 0;

    // Feeds one block with the next number of the shared block numbering.
    void Feed(int channel, uint32_t stamp, const std::vector<uint8_t>& bytes, uint16_t divisorWord = 0)
    {
        FeedNumbered(channel, counter, sequence, stamp, bytes, divisorWord);
        if (++sequence == 8) {
            sequence = 0;
            ++counter;
        }
    }
    void FeedNumbered(int channel, uint8_t c, uint8_t s, uint32_t stamp, const std::vector<uint8_t>& bytes,
                      uint16_t divisorWord = 0)
    {
        const auto block = EdgeBlock(EdgeBlockSpec{channel, c, s, stamp, divisorWord}, bytes);
        stream.ProcessBlock(block.data(), offset);
        offset += 64;
    }
};

TEST_F(Fixture, FillersCountUpToTheWrapThenWholePeriods)
{
    // 10 initialises; the repeated 10 is the wrap (246 ticks), the next a whole
    // period (256), and 20 an edge 20 ticks after the wrap: 522 ticks in all.
    std::vector<uint8_t> bytes{10, 10, 10, 20, 24, 28, 32, 36};
    Feed(0, 1000000, bytes);  // anchors at 2400000 ticks
    ASSERT_EQ(sink.packets.size(), 1u);
    const EdgePacket& p = *sink.packets[0];
    EXPECT_EQ(p.startTimeAbs, (2400000u + 522u) * 20u / 48u);
    EXPECT_EQ(Widths(p), (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(p.channel, 0);
    EXPECT_EQ(p.tickDivisor, 20);
    EXPECT_EQ(p.firstBlockOffset, 128u);
    EXPECT_EQ(p.lastByteOffset, 128u + 63u);
}

TEST_F(Fixture, EdgeDeltasAcrossTheCounterWrap)
{
    // 250 then 4 is 10 ticks. The filler after 24 ends the burst after three entries.
    Feed(0, 0, {200, 250, 4, 14, 24, 24});
    EXPECT_TRUE(sink.packets.empty());

    // 0 after the fillers is an edge at the wrap; 200 then comes 200 ticks
    // later and 250 another 50, a gap that ends the burst 200 opened.
    Feed(0, 0, {0, 0, 0, 200, 250, 4, 14, 24, 34});
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(Widths(*sink.packets[0]), (std::vector<int>{10, 10, 10, 10}));
}

TEST_F(Fixture, WidthIsTheLowByteOfTheTicksSinceTheLastEdge)
{
    // Divisor word 0x0100: low byte 0, so one tick is 1/48 us and 480 ticks end a packet.
    Feed(0, 0, {10, 20, 20, 64, 74, 84, 94}, 0x0100);
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0]->tickDivisor, 1);
    // 20 -> wrap (236) -> 64: 300 ticks, stored as 300 & 0xFF.
    EXPECT_EQ(Widths(*sink.packets[0]), (std::vector<int>{300 & 0xFF, 10, 10, 10}));
}

TEST_F(Fixture, IdleGapOf24TicksEndsAPacketAt23ItStaysOpen)
{
    struct Case { int gap; size_t packets; std::vector<int> firstWidths; };
    const Case cases[] = {
        {23, 1, {4, 4, 4, 4, 23, 4, 4, 4, 4}},
        {24, 2, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        CollectingSink s;
        EdgeStream es{s};
        const auto bytes = EdgeBytes(0, {4, 4, 4, 4, 4, c.gap, 4, 4, 4, 4});
        const auto block = EdgeBlock(EdgeBlockSpec{0, 0, 0, 5000, 0}, bytes);
        es.ProcessBlock(block.data(), 0);
        ASSERT_EQ(s.packets.size(), c.packets) << c.gap;
        EXPECT_EQ(Widths(*s.packets[0]), c.firstWidths) << c.gap;
    }
}

TEST_F(Fixture, ShortBurstsAreDroppedAtAGapButKeptAtABreak)
{
    // A burst of 3 edges (2 entries), fillers, and one edge in the last byte.
    std::vector<uint8_t> bytes{0, 5, 9, 13};
    bytes.resize(55, 13);
    bytes.push_back(200);
    Feed(0, 0, bytes);
    EXPECT_TRUE(sink.packets.empty());
    EXPECT_TRUE(stream.HasOpenPacket(0));

    // Counter 9 does not continue the numbering: the open one-edge packet is kept.
    FeedNumbered(0, 9, 0, 0, {});
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0]->edgeCount, 0);
}

TEST_F(Fixture, ContinuityUsesOneNumberingForBothChannels)
{
    struct Case { uint8_t c1, s1, c2, s2; bool continues; };
    const Case cases[] = {
        {4, 2, 4, 3, true},   {4, 7, 5, 0, true},   {255, 7, 0, 0, true},
        {4, 2, 4, 4, false},  {4, 7, 4, 0, true},   {4, 6, 5, 0, false},
        {4, 3, 4, 3, false},  {4, 2, 5, 3, false},
    };
    for (const Case& c : cases) {
        CollectingSink s;
        EdgeStream es{s};
        // Channel 0 anchors and opens a packet; channel 1 carries the numbering
        // on to (c1, s1) and then brings the block under test.
        const auto open = EdgeBlock(EdgeBlockSpec{0, c.c1, 0, 0, 0}, EdgeBytes(0, std::vector<int>(55, 4)));
        es.ProcessBlock(open.data(), 0);
        for (uint8_t seq = 1; seq <= c.s1; ++seq) {
            const auto other = EdgeBlock(EdgeBlockSpec{1, c.c1, seq, 0, 0}, {0});
            es.ProcessBlock(other.data(), 64);
        }
        ASSERT_TRUE(es.HasOpenPacket(0));
        const auto next = EdgeBlock(EdgeBlockSpec{1, c.c2, c.s2, 0, 0}, {0});
        es.ProcessBlock(next.data(), 128);
        EXPECT_EQ(s.packets.empty(), c.continues)
            << int(c.c1) << "/" << int(c.s1) << " -> " << int(c.c2) << "/" << int(c.s2);
    }
}

TEST_F(Fixture, AChannelWaitsForSequenceZeroAfterAReset)
{
    Feed(0, 0, {});  // counter 0, sequence 0 of channel 0
    FeedNumbered(0, 7, 3, 1000, EdgeBytes(0, {4, 4, 4, 4, 4, 4, 40}));  // break, sequence 3: ignored
    FeedNumbered(0, 7, 4, 1000, EdgeBytes(0, {4, 4, 4, 4, 4, 4, 40}));  // continues, still waiting
    EXPECT_TRUE(sink.packets.empty());
    FeedNumbered(0, 8, 0, 2000000, {3, 3, 9, 13, 17, 21, 25, 25});     // anchors at 4800000 ticks
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0]->startTimeAbs, (4800000u + 253u + 9u) * 20u / 48u);
}

TEST_F(Fixture, ReanchorsWhileIdleWhenTheClocksDriftApartByMoreThan500us)
{
    // Channel 0 runs 251 + 54 x 256 = 14075 ticks past its anchor at 2400000.
    const uint64_t tickPos = 2400000 + 14075;
    const uint64_t refTime = tickPos * 20 / 48;
    struct Case { uint32_t stamp; bool reanchor; };
    const Case cases[] = {{uint32_t(refTime + 500), false}, {uint32_t(refTime + 501), true},
                          {uint32_t(refTime - 501), true}};
    for (const Case& c : cases) {
        CollectingSink s;
        EdgeStream es{s};
        auto a = EdgeBlock(EdgeBlockSpec{0, 0, 0, 1000000, 0}, {5});
        es.ProcessBlock(a.data(), 0);
        for (uint8_t seq = 1; seq < 8; ++seq) {
            auto other = EdgeBlock(EdgeBlockSpec{1, 0, seq, 0, 0}, {0});
            es.ProcessBlock(other.data(), 0);
        }
        auto b = EdgeBlock(EdgeBlockSpec{0, 1, 0, c.stamp, 0}, EdgeBytes(16, {4, 4, 4, 4}));
        es.ProcessBlock(b.data(), 0);
        ASSERT_EQ(s.packets.size(), 1u);
        const uint64_t start = c.reanchor ? (uint64_t(c.stamp) * 48 / 20 + 16) * 20 / 48 : (tickPos + 16) * 20 / 48;
        EXPECT_EQ(s.packets[0]->startTimeAbs, start) << c.stamp;
    }
}

TEST_F(Fixture, NeverReanchorsInTheMiddleOfAPacket)
{
    Feed(0, 1000000, EdgeBytes(0, std::vector<int>(55, 4)));  // ends at tick 2400220, still open
    for (int i = 1; i < 8; ++i)
        Feed(1, 0, {0});
    // Far from the tick clock, but the packet is open: no re-anchoring. The
    // packet ends at the second filler, and the next one starts 10 ticks later.
    Feed(0, 3000000, {224, 228, 232, 236, 240, 240, 240, 10, 14, 18, 22, 26, 26, 26});
    ASSERT_EQ(sink.packets.size(), 2u);
    EXPECT_EQ(sink.packets[0]->edgeCount, 59);
    EXPECT_EQ(sink.packets[1]->startTimeAbs, (2400220u + 20u + 16u + 256u + 10u) * 20u / 48u);
}

TEST_F(Fixture, EntriesBeyond5000AreDroppedButThePacketGoesOn)
{
    uint8_t value = 0;
    const int blocks = 5100 / 56 + 1;
    for (int b = 0; b < blocks; ++b) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 56; ++i)
            bytes.push_back(value += 4);
        Feed(0, 0, bytes);
    }
    Feed(0, 0, {uint8_t(value + 4)});
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0]->edgeCount, 5000);
    EXPECT_EQ(sink.packets[0]->lastByteOffset, offset - 1);
}

TEST_F(Fixture, BurstsAcrossBlocksKeepEveryPulseAndTheClock)
{
    // 200 pulses of 4 and 8 ticks over four blocks, then a gap and one more
    // burst; with and without a filler at each counter wrap, as analyzers may send.
    for (bool wrapFillers : {false, true}) {
        CollectingSink s;
        EdgeStream es{s};
        std::vector<int> widths;
        std::vector<uint8_t> bytes{1};  // the counter stands at tick 1 when the line is anchored
        int tick = 1;
        for (int k = 0; k < 200; ++k) {
            const int w = k % 3 ? 4 : 8;
            if (wrapFillers && (tick + w) / 256 != tick / 256)
                bytes.push_back(bytes.back());
            tick += w;
            widths.push_back(w);
            bytes.push_back(uint8_t(tick));
        }
        const uint64_t lastEdgeBlock = (bytes.size() - 1) / 56;
        for (int filler = 0; filler < 2; ++filler)
            bytes.push_back(bytes.back());
        const int afterFillers = (tick / 256 + 2) * 256;  // the decoder counts to the wraps
        bytes.push_back(uint8_t(afterFillers + 10));
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(afterFillers + 14 + 4 * k));
        bytes.resize((bytes.size() + 55) / 56 * 56, bytes.back());

        uint8_t sequence = 0;
        for (size_t at = 0; at < bytes.size(); at += 56) {
            const std::vector<uint8_t> chunk(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + 56));
            const auto block = EdgeBlock(EdgeBlockSpec{0, 0, sequence++, 1000000, 0}, chunk);
            es.ProcessBlock(block.data(), at / 56 * 64);
        }
        ASSERT_EQ(s.packets.size(), 2u) << wrapFillers;
        std::vector<int> expected(widths.begin() + 1, widths.end());
        EXPECT_EQ(Widths(*s.packets[0]), expected) << wrapFillers;
        EXPECT_EQ(s.packets[0]->lastByteOffset, lastEdgeBlock * 64 + 63) << wrapFillers;
        const uint64_t anchor = 2400000;  // 1000000 us at divisor 20, standing for tick 1
        EXPECT_EQ(s.packets[0]->startTimeAbs, (anchor + 8) * 20 / 48) << wrapFillers;
        EXPECT_EQ(s.packets[1]->startTimeAbs, (anchor + uint64_t(afterFillers + 10 - 1)) * 20 / 48) << wrapFillers;
    }
}

TEST_F(Fixture, PacketsResumeFromTheLatestBlockNumberedZeroOfTheirLine)
{
    // Only channel 0 carries packets; channel 1 fills the numbering between.
    const auto otherLine = [&](int blocks) {
        for (int i = 0; i < blocks; ++i)
            Feed(1, 0, {0});
    };
    const auto offsetOf = [](int block) { return uint64_t(128 + 64 * block); };
    Feed(0, 1000000, {5});                            // block 0 anchors
    otherLine(7);
    Feed(0, 1000000, {5, 5, 9, 13, 17, 21, 25, 29});  // block 8: packet 1 opens at its third byte
    otherLine(7);
    Feed(0, 1000000, {40, 44, 48, 52, 56, 60});       // block 16: packet 2 opens at its first byte
    otherLine(3);
    Feed(0, 1000000, EdgeBytes(100, std::vector<int>(55, 4)));  // block 20, numbered 4: packet 3
    otherLine(3);
    Feed(0, 1000000, {68, 72, 76, 76, 76, 200, 204, 208, 212, 216});  // block 24: packet 3 ends, packet 4
    otherLine(7);
    Feed(0, 1000000, {216, 216, 30, 34, 38, 42, 46});  // block 32: packet 5
    Feed(1, 0, {0});

    ASSERT_EQ(sink.packets.size(), 5u);
    const uint64_t expected[] = {offsetOf(8), offsetOf(8), offsetOf(16), offsetOf(24), offsetOf(32)};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sink.packets[i]->resumeBlockOffset, expected[i]) << "packet " << i + 1;
    EXPECT_EQ(sink.packets[2]->firstBlockOffset, offsetOf(20));
}

TEST_F(Fixture, ClearForgetsNumberingAndOpenPackets)
{
    Feed(0, 0, EdgeBytes(0, std::vector<int>(55, 4)));
    ASSERT_TRUE(stream.HasOpenPacket(0));
    stream.Clear();
    EXPECT_FALSE(stream.HasOpenPacket(0));
    EXPECT_TRUE(sink.packets.empty());
    Feed(0, 0, EdgeBytes(0, {4, 4, 4, 4}));  // sequence 1: waits for sequence 0 again
    EXPECT_TRUE(sink.packets.empty());
    EXPECT_FALSE(stream.HasOpenPacket(0));
}

}  // namespace
}  // namespace kovaro
