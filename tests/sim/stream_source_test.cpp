#include <gtest/gtest.h>

#include <chrono>

#include "sim/stream_source.h"
#include "tests/sim/host_timing.h"
#include "tests/sim/line_reader.h"

namespace kovaro::sim {
namespace {

std::vector<uint8_t> ReadAll(ScenarioStream& source)
{
    std::vector<uint8_t> stream;
    std::vector<uint8_t> transfer(kMaxTransferBytes);
    while (const size_t n = source.Read(transfer)) {
        EXPECT_EQ(n % kBlockBytes, 0u);
        EXPECT_LE(n, kMaxTransferBytes);
        stream.insert(stream.end(), transfer.begin(), transfer.begin() + std::ptrdiff_t(n));
    }
    return stream;
}

// Every built-in scenario, through BMC and the analyzer, read back by a host:
// every edge at its tick, every transmission a burst, every clean burst the
// very bits that were sent.
TEST(ScenarioStream, BuiltinsSurviveTheWholePath)
{
    const int divisors[] = {20, 12, 8};
    int k = 0;
    for (std::string_view name : BuiltinScenarioNames()) {
        std::optional<Scenario> s = BuiltinScenario(name);
        ASSERT_TRUE(s) << name;
        if (s->repeatPeriodUs != 0)
            s->durationUs = s->repeatFromUs + 3 * s->repeatPeriodUs;
        AnalyzerConfig config;
        config.tickDivisor = divisors[k++ % 3];
        config.startTimeUs = uint32_t(0xFFFFFFFFu - 300u * uint32_t(k * k * k));  // wraps early or late
        config.keepEdgeTicks = true;
        config.samplingIntervalMs = 5;
        ScenarioStream source(*s, config);
        const std::vector<uint8_t> stream = ReadAll(source);
        test::HostReader host;
        host.Read(stream);
        SCOPED_TRACE(testing::Message() << name << " divisor " << config.tickDivisor);
        EXPECT_EQ(host.breaks, 1);
        std::vector<std::vector<const Transmission*>> sent(2);
        for (uint64_t rep = 0;; ++rep) {
            bool any = false;
            for (const Transmission& t : s->transmissions) {
                if (rep > 0 && t.startNs < s->repeatFromUs * 1000)
                    continue;
                if (t.startNs + rep * s->repeatPeriodUs * 1000 < s->durationUs * 1000) {
                    sent[size_t(t.channel)].push_back(&t);
                    any = true;
                }
            }
            if (!any || s->repeatPeriodUs == 0)
                break;
        }
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<uint64_t>& ticks = host.channels[size_t(ch)].edgeTicks;
            EXPECT_EQ(ticks, source.Analyzer().EdgeTicks(ch));
            const auto bursts = test::SplitBursts(ticks, config.tickDivisor);
            ASSERT_EQ(bursts.size(), sent[size_t(ch)].size());
            for (size_t i = 0; i < bursts.size(); ++i) {
                const Transmission& t = *sent[size_t(ch)][i];
                if (t.bmc.glitches.empty()) {
                    EXPECT_EQ(test::BurstBits(bursts[i], config.tickDivisor, t.bmc.bitRate), t.bits) << i;
                }
            }
        }
        EXPECT_NEAR(double(host.samples.size()), double(s->durationUs) / 5000.0, 2.0);
    }
}

TEST(ScenarioStream, SupplyFollowsTheContract)
{
    std::optional<Scenario> s = BuiltinScenario("spr");
    ASSERT_TRUE(s);
    const uint64_t firstPsRdyEndUs = s->transmissions[6].EndNs() / 1000;
    const uint64_t secondAcceptUs = s->transmissions[10].startNs / 1000;
    const uint64_t secondPsRdyEndUs = s->transmissions[12].EndNs() / 1000;
    AnalyzerConfig config;
    config.samplingIntervalMs = 1;
    config.startTimeUs = 4294967000u;
    ScenarioStream source(*s, config);
    test::HostReader host;
    host.Read(ReadAll(source));
    ASSERT_FALSE(host.samples.empty());
    const uint64_t t0 = host.samples.front().timeUs;
    EXPECT_EQ(t0, 4294967000u);
    for (const test::HostSample& sample : host.samples) {
        const uint64_t rel = sample.timeUs - t0;
        EXPECT_EQ(sample.cc1Mv, VrdMillivolts(RpLevel::k3A0));
        EXPECT_EQ(sample.cc2Mv, 0);
        if (rel < 150000) {
            EXPECT_EQ(sample.vbusMv, 5000) << rel;
            EXPECT_EQ(sample.vbusRaw, RawFromMilliamps(100)) << rel;
        } else if (rel > firstPsRdyEndUs && rel < secondAcceptUs) {
            EXPECT_EQ(sample.vbusMv, 9000) << rel;
            EXPECT_EQ(sample.vbusRaw, RawFromMilliamps(3000)) << rel;
        } else if (rel > secondPsRdyEndUs) {
            EXPECT_EQ(sample.vbusMv, 8400) << rel;
            EXPECT_EQ(sample.vbusRaw, RawFromMilliamps(2000)) << rel;
        }
    }
}

TEST(ScenarioStream, EachBuiltinEndsOnItsContract)
{
    struct Case { std::string_view name; uint16_t vbusMv; int loadMa; uint16_t vconnMv; };
    const Case cases[] = {
        {"spr", 8400, 2000, 0},  {"epr", 28000, 5000, 0},  {"vdm", 5000, 3000, kVconnMv},
        {"swap", 5000, 3000, 0}, {"reset", 9000, 3000, 0}, {"rev2", 9000, 3000, 0},
        {"noisy", 9000, 3000, 0},
    };
    for (const Case& c : cases) {
        std::optional<Scenario> s = BuiltinScenario(c.name);
        ASSERT_TRUE(s) << c.name;
        ScenarioStream source(*s, AnalyzerConfig{});
        test::HostReader host;
        host.Read(ReadAll(source));
        ASSERT_FALSE(host.samples.empty());
        const test::HostSample& last = host.samples.back();
        EXPECT_EQ(last.vbusMv, c.vbusMv) << c.name;
        EXPECT_EQ(last.vbusRaw, RawFromMilliamps(c.loadMa)) << c.name;
        EXPECT_EQ(last.cc1Mv, VrdMillivolts(RpLevel::k3A0)) << c.name;
        EXPECT_EQ(last.cc2Mv, c.vconnMv) << c.name;
    }
}

std::vector<uint8_t> Packet(uint32_t code, std::initializer_list<uint8_t> params)
{
    std::vector<uint8_t> p(kCommandBytes, 0);
    for (int i = 0; i < 4; ++i) {
        p[size_t(i)] = uint8_t(kCommandSignature >> (8 * i));
        p[size_t(4 + i)] = uint8_t(code >> (8 * i));
    }
    std::copy(params.begin(), params.end(), p.begin() + 8);
    return p;
}

TEST(ScenarioStream, CommandsChangeTerminationIntervalAndMode)
{
    std::optional<Scenario> s = BuiltinScenario("spr");
    ASSERT_TRUE(s);
    AnalyzerConfig config;
    config.samplingIntervalMs = 10;
    ScenarioStream source(*s, config);
    struct Case { std::vector<uint8_t> packet; bool accepted; };
    const Case cases[] = {
        {Packet(kCmdSetTermination, {1, kTermRp1A5}), true},
        {Packet(kCmdSetTermination, {2, kTermRd}), false},       // no third line
        {Packet(kCmdSetTermination, {0, 6}), false},             // no such termination
        {Packet(kCmdSetSamplingInterval, {1, 0, 0, 0, 3}), true},  // 2 ms
        {Packet(kCmdSetSamplingInterval, {1, 0, 0, 0, 4}), false},
        {Packet(99, {}), false},
        {std::vector<uint8_t>(kCommandBytes, 0), false},          // no signature
        {std::vector<uint8_t>(32, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source.Command(c.packet), c.accepted);
    EXPECT_EQ(source.Termination(1), kTermRp1A5);
    EXPECT_EQ(source.SamplingIntervalMs(), 2u);

    std::vector<uint8_t> transfer(kMaxTransferBytes);
    std::vector<uint8_t> stream;
    for (int i = 0; i < 4; ++i) {
        const size_t n = source.Read(transfer);
        stream.insert(stream.end(), transfer.begin(), transfer.begin() + std::ptrdiff_t(n));
    }
    test::HostReader host;
    host.Read(stream);
    ASSERT_GT(host.samples.size(), 10u);
    EXPECT_EQ(host.samples[2].timeUs - host.samples[1].timeUs, 2000u);
    EXPECT_EQ(host.samples[5].cc2Mv, VrdMillivolts(RpLevel::k1A5));

    EXPECT_TRUE(source.Command(Packet(kCmdEnterUpdateMode, {})));
    EXPECT_TRUE(source.InUpdateMode());
    EXPECT_EQ(source.Read(transfer), 0u);
}

TEST(ScenarioStream, RealTimePacingNeverRunsAheadOfTheClock)
{
    std::optional<Scenario> s = BuiltinScenario("spr");
    ASSERT_TRUE(s);
    AnalyzerConfig config;
    config.samplingIntervalMs = 1;
    const auto start = std::chrono::steady_clock::now();
    ScenarioStream source(*s, config, Pacing::kRealTime);
    std::vector<uint8_t> transfer(kMaxTransferBytes);
    test::HostReader host;
    uint64_t elapsedUs = 0;
    while (elapsedUs < 40000) {
        const size_t n = source.Read(transfer);
        elapsedUs = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - start).count());
        const size_t before = host.samples.size();
        host.Read(std::span<const uint8_t>(transfer.data(), n));
        for (size_t i = before; i < host.samples.size(); ++i)
            ASSERT_LE(host.samples[i].timeUs, elapsedUs);
    }
    EXPECT_GT(host.samples.size(), 0u);
}

TEST(ScenarioStream, GenerateStreamEqualsTransfers)
{
    std::optional<Scenario> s = BuiltinScenario("rev2");
    ASSERT_TRUE(s);
    AnalyzerConfig config;
    config.tickDivisor = 12;
    ScenarioStream source(*s, config);
    const std::vector<uint8_t> read = ReadAll(source);
    EXPECT_EQ(GenerateStream(*s, config), read);
    EXPECT_GT(read.size(), 100u * kBlockBytes);
}

}  // namespace
}  // namespace kovaro::sim
