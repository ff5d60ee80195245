#include <gtest/gtest.h>

#include <vector>

#include "device/command_packet.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro {
namespace {

std::vector<uint8_t> Head(const CommandPacket& p, size_t n)
{
    return std::vector<uint8_t>(p.begin(), p.begin() + std::ptrdiff_t(n));
}

bool ZeroFrom(const CommandPacket& p, size_t from)
{
    for (size_t i = from; i < p.size(); ++i)
        if (p[i] != 0)
            return false;
    return true;
}

TEST(CommandPacket, TerminationLayout)
{
    const CommandPacket p = TerminationCommand(kCc2, kTerminationRp1A5);
    EXPECT_EQ(Head(p, 10), (std::vector<uint8_t>{0x43, 0x43, 0x56, 0x4B, 1, 0, 0, 0, 1, 4}));
    EXPECT_TRUE(ZeroFrom(p, 10));
}

TEST(CommandPacket, SamplingIntervalCountsFromZero)
{
    struct Case {
        uint32_t ms;
        uint8_t sent;
    };
    for (const Case c : {Case{1, 0}, Case{10, 9}, Case{1000, 0xE7}, Case{0, 0}}) {
        const CommandPacket p = SamplingIntervalCommand(c.ms);
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(Head(p, 13), (std::vector<uint8_t>{0x43, 0x43, 0x56, 0x4B, 6, 0, 0, 0, c.sent,
                                                      uint8_t(c.ms == 1000 ? 3 : 0), 0, 0, 3}));
        EXPECT_TRUE(ZeroFrom(p, 13));
    }
}

TEST(CommandPacket, UpdateModeHasNoParameters)
{
    const CommandPacket p = UpdateModeCommand();
    EXPECT_EQ(Head(p, 8), (std::vector<uint8_t>{0x43, 0x43, 0x56, 0x4B, 7, 0, 0, 0}));
    EXPECT_TRUE(ZeroFrom(p, 8));
}

// The simulated analyzer was written from the same packet description on its
// own; it must understand every packet we build.
TEST(CommandPacket, TheSimulatedAnalyzerCarriesThemOut)
{
    sim::ScenarioStream analyzer(sim::Scenario{}, sim::AnalyzerConfig{});
    EXPECT_TRUE(analyzer.Command(TerminationCommand(kCc1, kTerminationRd)));
    EXPECT_EQ(analyzer.Termination(kCc1), kTerminationRd);
    EXPECT_TRUE(analyzer.Command(TerminationCommand(kCc2, kTerminationRa)));
    EXPECT_EQ(analyzer.Termination(kCc2), kTerminationRa);
    EXPECT_TRUE(analyzer.Command(SamplingIntervalCommand(50)));
    EXPECT_EQ(analyzer.SamplingIntervalMs(), 50u);
    EXPECT_TRUE(analyzer.Command(UpdateModeCommand()));
    EXPECT_TRUE(analyzer.InUpdateMode());
}

}  // namespace
}  // namespace kovaro
