#include <gtest/gtest.h>

#include "sim/analyzer_stream.h"
#include "sim/bmc.h"
#include "sim/pd_encoder.h"
#include "tests/sim/host_timing.h"

namespace kovaro::sim {
namespace {

// PD traffic on both lines with gaps of every kind: back-to-back messages,
// gaps shorter and longer than one counter period, long idle stretches.
void AddTraffic(AnalyzerStream& stream, double bitRate, double firstNs)
{
    const std::vector<uint8_t> bits = EncodeTransmission(DataMessage(
        Sop::kSop, PdHeader{1, true, kRev30, true, 0, 0, false},
        std::vector<uint32_t>{0x0A01912C, 0x0002D12C, 0x0003C12C, 0xC8DC213C}));
    const std::vector<uint8_t> ack =
        EncodeTransmission(ControlMessage(Sop::kSop, PdHeader{1, false, kRev30, false, 0, 0, false}));
    BmcOptions o;
    o.bitRate = bitRate;
    o.jitterNs = 20.0;
    double t = firstNs;
    for (int i = 0; i < 60; ++i) {
        o.seed = uint64_t(i + 1);
        const int channel = i % 3 == 2 ? 1 : 0;
        const std::vector<double> edges = BmcEdges(i % 2 ? ack : bits, t, o);
        stream.AddEdges(channel, edges);
        // Gaps from 150 ns to a few milliseconds.
        t = edges.back() + 150.0 + double((i * 7919) % 13) * 37000.0 * (i % 4);
    }
}

std::vector<uint8_t> ProduceAll(AnalyzerStream& stream, uint64_t untilNs)
{
    std::vector<uint8_t> out;
    for (uint64_t t = 0; t <= untilNs; t += 1000000)
        stream.Produce(t, out);
    return out;
}

TEST(AnalyzerStream, HostRecoversEveryEdgeAtItsTick)
{
    struct Case { int divisor; double bitRate; uint32_t startUs; };
    const Case cases[] = {
        {20, 300000, 0},          {20, 270000, 1234567},    {20, 330000, 99},
        {12, 300000, 5},          {12, 270000, 777777},     {12, 330000, 3141592},
        {8, 300000, 0},           {8, 270000, 2718281},     {8, 330000, 42},
        {20, 300000, 4294967295u - 150000},  // the stamps wrap during the traffic
        {8, 330000, 4294967295u - 20000},
        {20, 300000, 4294967295u - 100},    // the very first blocks straddle the wrap
        {12, 270000, 4294967295u},
    };
    for (const Case& c : cases) {
        AnalyzerConfig config;
        config.tickDivisor = c.divisor;
        config.startTimeUs = c.startUs;
        config.keepEdgeTicks = true;
        AnalyzerStream stream(config, nullptr);
        AddTraffic(stream, c.bitRate, 100e6);
        const std::vector<uint8_t> out = ProduceAll(stream, 400000000);
        test::HostReader host;
        host.Read(out);
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " rate " << c.bitRate << " start "
                                        << c.startUs);
        EXPECT_EQ(host.tickDivisor, c.divisor);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(host.channels[size_t(ch)].anchors, 1);
            ASSERT_GT(stream.EdgeTicks(ch).size(), 1000u);
            EXPECT_EQ(host.channels[size_t(ch)].edgeTicks, stream.EdgeTicks(ch));
        }
        EXPECT_EQ(host.breaks, 1);  // only the first block, which has nothing before it
    }
}

}  // namespace
}  // namespace kovaro::sim

namespace kovaro::sim {
namespace {

// Nanoseconds (since the stream start) inside tick `tick` of the analyzer clock.
double NsInTick(uint64_t tick, int divisor, uint32_t startUs)
{
    return (double(tick) + 0.5) * divisor / 48.0 * 1000.0 - double(startUs) * 1000.0;
}

TEST(AnalyzerStream, AmbiguousCounterValuesAreRegisteredOneTickLater)
{
    // Ticks relative to a counter wrap well after the start.
    constexpr uint64_t kBase = 256 * 1000;
    struct Case { std::vector<uint64_t> asked; std::vector<uint64_t> registered; };
    const Case cases[] = {
        {{10, 14, 20}, {10, 14, 20}},
        {{10, 266}, {10, 267}},          // same counter value after a whole period
        {{10, 10, 10}, {10, 11, 12}},    // edges within one tick
        {{0, 9}, {1, 9}},                // the idle line's previous byte is 0
        {{3, 256, 260, 516}, {3, 256, 260, 517}},  // an edge on the wrap
        {{3, 256, 512}, {3, 256, 513}},
        {{3, 256, 1000}, {3, 256, 1000}},  // a long gap after an edge on the wrap
        {{5, 5 + 256 * 9}, {5, 6 + 256 * 9}},
        {{255, 256, 511, 512}, {255, 256, 511, 512}},
    };
    for (int divisor : {20, 12, 8}) {
        for (const Case& c : cases) {
            AnalyzerConfig config;
            config.tickDivisor = divisor;
            config.startTimeUs = 1000;
            config.keepEdgeTicks = true;
            AnalyzerStream stream(config, nullptr);
            const uint64_t origin = stream.TickAt(0) / 256 * 256 + kBase;
            std::vector<double> ns;
            for (uint64_t t : c.asked)
                ns.push_back(NsInTick(origin + t, divisor, config.startTimeUs));
            stream.AddEdges(1, ns);
            std::vector<uint8_t> out;
            stream.Produce(uint64_t(ns.back()) + 100000000, out);
            std::vector<uint64_t> expected;
            for (uint64_t t : c.registered)
                expected.push_back(origin + t);
            EXPECT_EQ(stream.EdgeTicks(1), expected) << "divisor " << divisor;
            test::HostReader host;
            host.Read(out);
            EXPECT_EQ(host.channels[1].edgeTicks, expected) << "divisor " << divisor;
        }
    }
}

TEST(AnalyzerStream, LostBlocksLeaveGapsInTheNumberingAndTimingRecovers)
{
    for (int divisor : {20, 12, 8}) {
        AnalyzerConfig config;
        config.tickDivisor = divisor;
        config.keepEdgeTicks = true;
        config.lostEdgeBlocks = {100, 101, 400, 1300};
        AnalyzerStream stream(config, nullptr);
        AddTraffic(stream, 300000, 100e6);
        AddTraffic(stream, 300000, 7000e6);  // long after the last loss
        const std::vector<uint8_t> out = ProduceAll(stream, 8500000000ull);
        std::vector<uint64_t> numbers;
        for (size_t off = 0; off < out.size(); off += 64) {
            const uint16_t w0 = uint16_t(out[off] | out[off + 1] << 8);
            if (!(w0 & 0x2000))
                numbers.push_back(w0 & 0xFFF);
        }
        // Rebuild the running numbers across counter wraps.
        std::vector<uint64_t> running;
        uint64_t base = 0;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const uint64_t n = (numbers[i] & 0xF) | (numbers[i] >> 4) << 3;
            if (!running.empty() && base + n <= running.back())
                base += 2048;
            running.push_back(base + n);
        }
        ASSERT_GT(running.back(), 2048u);  // the block counter wrapped
        for (uint64_t lost : config.lostEdgeBlocks)
            EXPECT_FALSE(std::binary_search(running.begin(), running.end(), lost)) << lost;
        EXPECT_TRUE(std::binary_search(running.begin(), running.end(), 99));
        EXPECT_TRUE(std::binary_search(running.begin(), running.end(), 1299));

        test::HostReader host;
        host.Read(out);
        EXPECT_GE(host.breaks, 4);
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<uint64_t>& truth = stream.EdgeTicks(ch);
            const std::vector<uint64_t>& seen = host.channels[size_t(ch)].edgeTicks;
            EXPECT_LT(seen.size(), truth.size());
            EXPECT_GT(seen.size(), truth.size() * 3 / 4);
            for (uint64_t t : seen)
                ASSERT_TRUE(std::binary_search(truth.begin(), truth.end(), t)) << t;
            // The second burst of traffic comes long after the last loss. A line
            // idle since the loss may need a few blocks of it to anchor again.
            const uint64_t settled = stream.TickAt(7010e6);
            const size_t late = size_t(std::count_if(truth.begin(), truth.end(), [&](uint64_t t) {
                return t > settled;
            }));
            ASSERT_GT(late, 1000u);
            const std::ptrdiff_t n = std::ptrdiff_t(late);
            EXPECT_TRUE(std::equal(truth.end() - n, truth.end(), seen.end() - n));
        }
    }
}

TEST(AnalyzerStream, SampleBlocksCarryUpToThreeRecordsAtTheInterval)
{
    struct Case { uint32_t intervalMs; int perBlock; uint32_t startUs; };
    const Case cases[] = {{1, 1, 0}, {7, 3, 4294967295u - 50000}, {1000, 2, 17}, {10, 3, 5}};
    for (const Case& c : cases) {
        AnalyzerConfig config;
        config.samplingIntervalMs = c.intervalMs;
        config.samplesPerBlock = c.perBlock;
        config.startTimeUs = c.startUs;
        AnalyzerStream stream(config, [](uint64_t relUs) {
            return SampleRecord{0, uint16_t(relUs / 1000), int16_t(-int(relUs % 1000)), 1700, 3, 0, -4};
        });
        std::vector<uint8_t> out;
        stream.Produce(3000000000ull, out);
        size_t sampleBlocks = 0;
        for (size_t off = 0; off < out.size(); off += 64) {
            const uint16_t w0 = uint16_t(out[off] | out[off + 1] << 8);
            if (w0 & 0x2000) {
                ++sampleBlocks;
                EXPECT_EQ(w0, 0x2000 | c.perBlock);
            }
        }
        test::HostReader host;
        host.Read(out);
        const size_t expected = (3000 / c.intervalMs + 1) / size_t(c.perBlock) * size_t(c.perBlock);
        ASSERT_EQ(host.samples.size(), expected);
        EXPECT_EQ(sampleBlocks * size_t(c.perBlock), expected);
        for (size_t k = 0; k < host.samples.size(); ++k) {
            const test::HostSample& s = host.samples[k];
            const uint64_t rel = k * c.intervalMs * 1000;
            EXPECT_EQ(s.timeUs, c.startUs + rel);
            EXPECT_EQ(s.vbusMv, rel / 1000);
            EXPECT_EQ(s.vbusRaw, -int(rel % 1000));
            EXPECT_EQ(s.cc1Mv, 1700);
            EXPECT_EQ(s.cc2Raw, -4);
        }
    }
}

TEST(AnalyzerStream, BothChannelsAreTimedSoonAfterTheStart)
{
    for (int divisor : {20, 12, 8}) {
        AnalyzerConfig config;
        config.tickDivisor = divisor;
        AnalyzerStream stream(config, nullptr);
        std::vector<uint8_t> out;
        test::HostReader host;
        uint64_t ms = 0;
        while (ms < 1000 && (host.channels[0].anchors == 0 || host.channels[1].anchors == 0)) {
            out.clear();
            stream.Produce(++ms * 1000000, out);
            host.Read(out);
        }
        // Idle, a block of fillers covers 56 counter periods; both channels need
        // a block numbered 0, eight blocks apart.
        const uint64_t blockMs = 56 * 256 * uint64_t(divisor) / 48 / 1000 + 1;
        EXPECT_LE(ms, 5 * blockMs + 1) << "divisor " << divisor;
    }
}

}  // namespace
}  // namespace kovaro::sim

namespace kovaro::sim {
namespace {

TEST(EdgeClock, StampsReachOnlySomeTicks)
{
    struct Case { uint64_t tick; int divisor; std::optional<uint32_t> stamp; };
    const Case cases[] = {
        {2400000, 20, 1000000}, {2400001, 20, std::nullopt}, {2400002, 20, 1000001},
        {2400004, 20, 1000002}, {2400007, 20, 1000003}, {2400008, 20, std::nullopt},
        {4000, 12, 1000},       {4001, 12, std::nullopt},    {6000, 8, 1000},
        {6003, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StampFor(c.tick, c.divisor), c.stamp) << c.tick << " / " << c.divisor;
        if (c.stamp) {
            EXPECT_EQ(TicksFromUs(*c.stamp, c.divisor), c.tick);
        }
    }
    EXPECT_EQ(UsFromTicks(2400000, 20), 1000000u);
    EXPECT_EQ(UsFromTicks(2400002, 20), 1000000u);  // truncated, as the host does
}

}  // namespace
}  // namespace kovaro::sim
