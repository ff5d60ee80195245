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
