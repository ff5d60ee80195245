// The simulated analyzer against the decoder: every scenario goes through the
// analyzer stream, a record file and the capture store, and each message must
// come back as it was sent, at the time it was sent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "capture/capture_store.h"
#include "pd/message_decoder.h"
#include "pd/symbols.h"
#include "sim/pd_encoder.h"
#include "sim/scenario.h"
#include "tests/sent_ordered_set.h"
#include "sim/stream_source.h"
#include "tests/simulated_capture.h"

namespace kovaro {
namespace {

class RoundTrip {
public:
    RoundTrip(const sim::Scenario& scenario, const sim::AnalyzerConfig& config)
    {
        path_ = (std::filesystem::temp_directory_path() /
                 ("kovaro-roundtrip-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".kvr"))
                    .string();
        EXPECT_TRUE(test::WriteSimulatedCapture(path_, scenario, config));
        EXPECT_TRUE(store.Load(path_));
    }
    ~RoundTrip() { std::filesystem::remove(path_); }
    void Reload(bool recovery)
    {
        store.SetRecovery(recovery);
        EXPECT_TRUE(store.Load(path_));
    }

    // The packet on the transmission's line that starts closest to it.
    const CCCPacket* Find(const sim::Transmission& t) const
    {
        const CCCPacket* best = nullptr;
        double bestDistance = 1e300;
        for (size_t i = 0; i < store.PacketCount(); ++i) {
            const CCCPacket* p = store.PacketAt(i);
            const double distance = std::abs(double(p->relTimeUs) - double(t.startNs) / 1000.0);
            if (p->channel == t.channel && distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
        return best;
    }

    CCaptureStore store;

private:
    std::string path_;
    static inline int counter_ = 0;
};

// Checks every message of a scenario; returns the number found intact.
int CheckScenario(const sim::Scenario& scenario, const sim::AnalyzerConfig& config, const std::string& name)
{
    RoundTrip trip(scenario, config);
    int intact = 0;
    for (const sim::Transmission& t : scenario.transmissions) {
        if (t.startNs / 1000 >= scenario.durationUs)
            break;
        const CCCPacket* p = trip.Find(t);
        SCOPED_TRACE(name + " at " + std::to_string(t.startNs / 1000) + " us");
        EXPECT_NE(p, nullptr);
        if (!p)
            continue;
        const double tickUs = double(config.tickDivisor) / 48.0;
        const bool clean = t.bits == sim::EncodeTransmission(t.message) && t.bmc.glitches.empty();
        if (!clean) {
            // A damaged message may decode as nothing, but never as another good one.
            if (p->crcGood) {
                EXPECT_EQ(std::vector<uint8_t>(p->msgBytes.begin(), p->msgBytes.begin() + p->msgByteCount),
                          sim::MessageBytes(t.message));
            }
            continue;
        }
        EXPECT_LE(std::abs(double(p->relTimeUs) - double(t.startNs) / 1000.0), tickUs + 1.0);
        EXPECT_EQ(p->orderedSet, OrderedSetOf(t.message.sop));
        EXPECT_TRUE(IsValidMessage(*p));
        if (sim::CarriesMessage(t.message.sop)) {
            EXPECT_TRUE(p->crcGood);
            EXPECT_EQ(std::vector<uint8_t>(p->msgBytes.begin(), p->msgBytes.begin() + p->msgByteCount),
                      sim::MessageBytes(t.message));
        }
        const bool fromPlug = (t.message.sop == sim::Sop::kSopPrime || t.message.sop == sim::Sop::kSopDoublePrime) &&
                              t.message.header.powerRoleOrCablePlug;
        if (fromPlug) {
            EXPECT_EQ(p->senderSide, 3u);
        }
        ++intact;
    }
    return intact;
}

sim::Scenario Builtin(std::string_view name)
{
    std::optional<sim::Scenario> s = sim::BuiltinScenario(name);
    EXPECT_TRUE(s) << name;
    sim::Scenario scenario = s ? *s : sim::Scenario();
    scenario.durationUs = std::min<uint64_t>(scenario.durationUs, 3000000);  // `long` runs a minute
    return scenario;
}

TEST(ScenarioRoundTrip, EveryBuiltinScenarioComesBackAsSent)
{
    for (std::string_view name : sim::BuiltinScenarioNames()) {
        const int intact = CheckScenario(Builtin(name), sim::AnalyzerConfig{}, std::string(name));
        EXPECT_GT(intact, 0) << name;
    }
}

TEST(ScenarioRoundTrip, PowerNegotiationIsAttributedToItsEnds)
{
    const sim::Scenario scenario = Builtin("spr");
    RoundTrip trip(scenario, sim::AnalyzerConfig{});
    for (const sim::Transmission& t : scenario.transmissions) {
        const CCCPacket* p = trip.Find(t);
        ASSERT_NE(p, nullptr);
        if (t.message.sop == sim::Sop::kSop) {
            EXPECT_EQ(p->senderSide, t.message.header.powerRoleOrCablePlug ? 1u : 2u) << t.startNs;
        }
    }
    EXPECT_EQ(trip.store.packetStats().crcBad, 0);
}

TEST(ScenarioRoundTrip, TickDivisorsBitRatesAndClockWraps)
{
    struct Case { int divisor; int kbps; uint32_t startUs; };
    const Case cases[] = {{20, 300, 0}, {12, 270, 0}, {8, 330, 0}, {8, 270, 4294967295u - 200000},
                          {12, 330, 4294967295u - 160000}, {20, 270, 1000}};
    for (const Case& c : cases) {
        const std::string text = "bitrate " + std::to_string(c.kbps) + "\n" + std::string(sim::BuiltinScenarioText("spr"));
        sim::ScenarioParse parsed = sim::ParseScenario(text);
        ASSERT_TRUE(parsed.scenario) << parsed.error;
        sim::AnalyzerConfig config;
        config.tickDivisor = c.divisor;
        config.startTimeUs = c.startUs;
        const std::string name = "divisor " + std::to_string(c.divisor) + " at " + std::to_string(c.kbps) + " kbit/s";
        EXPECT_EQ(CheckScenario(*parsed.scenario, config, name), int(parsed.scenario->transmissions.size())) << name;
    }
}

TEST(ScenarioRoundTrip, DistortedAndSpikedPacketsAreRecoveredAndCleanOnesStayAsTheyAre)
{
    const sim::ScenarioParse parsed = sim::ParseScenario(R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C duty=35%
+200us SOP Request from=snk 0x2104B12C spikes=1:600ns seed=3
+200us SOP Accept from=src
+200us SOP GoodCRC keep=40
)");
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    for (int divisor : {20, 12, 8}) {
        SCOPED_TRACE("divisor " + std::to_string(divisor));
        sim::AnalyzerConfig config;
        config.tickDivisor = divisor;
        RoundTrip trip(*parsed.scenario, config);
        ASSERT_EQ(trip.store.PacketCount(), 4u);
        std::vector<CCCPacket> recovered;
        for (size_t i = 0; i < 4; ++i)
            recovered.push_back(*trip.store.PacketAt(i));
        trip.Reload(false);
        ASSERT_EQ(trip.store.PacketCount(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            const sim::PdMessage& sent = parsed.scenario->transmissions[i].message;
            const CCCPacket& p = recovered[i];
            EXPECT_TRUE(p.crcGood) << i;
            EXPECT_EQ(std::vector<uint8_t>(p.msgBytes.begin(), p.msgBytes.begin() + p.msgByteCount),
                      sim::MessageBytes(sent));
            const bool damaged = i < 2;
            EXPECT_EQ(p.recovered, damaged) << i;
            EXPECT_EQ(trip.store.PacketAt(i)->crcGood, !damaged) << i;
            EXPECT_FALSE(trip.store.PacketAt(i)->recovered);
            if (damaged) {
                EXPECT_GT(p.repairedCount, 0);
                EXPECT_GE(p.avgUiUs, 3.03f);
                EXPECT_LE(p.avgUiUs, 3.7f);
            }
        }
        // The clean Accept reads the same either way.
        const CCCPacket& plain = *trip.store.PacketAt(2);
        EXPECT_EQ(recovered[2].bits, plain.bits);
        EXPECT_EQ(recovered[2].avgUiUs, plain.avgUiUs);
        EXPECT_EQ(recovered[2].repairedCount, plain.repairedCount);
        // Too short for a preamble: fewer than four symbols, either way.
        for (const CCCPacket* p : {&recovered[3], trip.store.PacketAt(3)}) {
            EXPECT_FALSE(p->preambleFound);
            EXPECT_EQ(p->orderedSet, kOsTooShort);
            EXPECT_LT(SymbolCount(*p), 4);
        }
    }
}

TEST(ScenarioRoundTrip, ALostBlockCostsOnlyThePacketsItCuts)
{
    // Edge block 60 lies inside the first Source_Capabilities. That packet is
    // kept as it is at the break, and the line is timed again from its next
    // block numbered 0, so the GoodCRC right after it goes too; all later
    // messages decode as before.
    const sim::Scenario scenario = Builtin("spr");
    RoundTrip whole(scenario, sim::AnalyzerConfig{});
    sim::AnalyzerConfig lossy;
    lossy.lostEdgeBlocks = {60};
    RoundTrip cut(scenario, lossy);
    std::vector<uint64_t> wholeGood, cutGood;
    for (size_t i = 0; i < whole.store.PacketCount(); ++i)
        if (whole.store.PacketAt(i)->crcGood)
            wholeGood.push_back(whole.store.PacketAt(i)->relTimeUs);
    for (size_t i = 0; i < cut.store.PacketCount(); ++i)
        if (cut.store.PacketAt(i)->crcGood)
            cutGood.push_back(cut.store.PacketAt(i)->relTimeUs);
    ASSERT_EQ(wholeGood.size(), scenario.transmissions.size());
    EXPECT_EQ(cutGood, std::vector<uint64_t>(wholeGood.begin() + 2, wholeGood.end()));
    EXPECT_GE(cut.store.packetStats().crcBad + cut.store.packetStats().noPreamble, 1);
}

}  // namespace
}  // namespace kovaro
