// Record file -> sigrok session or value change dump -> record file: the
// packets must come back field for field, at every divisor the analyzer uses.
#include <gtest/gtest.h>

#include "interop/import_note.h"
#include "interop/record_import.h"
#include "interop/sigrok_session_reader.h"
#include "interop/sigrok_session_writer.h"
#include "interop/vcd_reader.h"
#include "tests/interop/interop_fixtures.h"

namespace kovaro {
namespace {

using test::TempDir;

struct Trip {
    const char* scenario;
    int divisor;
};

class RoundTrip : public ::testing::TestWithParam<Trip> {};

TEST_P(RoundTrip, SigrokSessionAndVcdGiveBackTheSamePackets)
{
    const Trip trip = GetParam();
    TempDir dir;
    sim::AnalyzerConfig config;
    config.tickDivisor = trip.divisor;
    ASSERT_TRUE(test::WriteSimulatedCapture(dir / "a.kvr", test::Builtin(trip.scenario, 1500000), config));
    CCaptureStore original;
    ASSERT_TRUE(original.Load((dir / "a.kvr").string()));
    ASSERT_GT(original.PacketCount(), 5u);

    ASSERT_EQ(interop::WriteSigrokSession(dir / "a.kvr", dir / "a.sr"), "");
    const interop::Outcome<interop::ImportNote> fromSr = interop::ImportCapture(dir / "a.sr", {}, dir / "b.kvr");
    ASSERT_TRUE(fromSr) << fromSr.error;
    EXPECT_EQ(fromSr.value->tickDivisor, trip.divisor);
    EXPECT_EQ(fromSr.value->cc1Channel, "CC1");
    CCaptureStore viaSr;
    ASSERT_TRUE(viaSr.Load((dir / "b.kvr").string()));
    test::ExpectSamePackets(original, viaSr);
    // The conversion idles a little past the end, which may add a sample.
    ASSERT_GE(viaSr.SampleCount(), original.SampleCount());
    for (size_t i = 0; i < original.SampleCount(); ++i) {
        const CVbusInfo& x = *original.SampleAt(i);
        const CVbusInfo& y = *viaSr.SampleAt(i);
        EXPECT_EQ(std::tuple(x.relTimeUs, x.vbusMv, x.vbusMa, x.cc1Mv, x.cc1Ma, x.cc2Mv, x.cc2Ma),
                  std::tuple(y.relTimeUs, y.vbusMv, y.vbusMa, y.cc1Mv, y.cc1Ma, y.cc2Mv, y.cc2Ma))
            << "sample " << i;
    }
    const std::optional<interop::ImportNote> note = interop::ReadImportNote(dir / "b.kvr");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->sampleRateHz, 48000000u / unsigned(trip.divisor));

    // A dump carries no supply, so only the packets' own fields can match.
    test::WriteVcdOf(dir / "a.kvr", dir / "a.vcd", *original.FirstSampleTime());
    const interop::Outcome<interop::ImportNote> fromVcd = interop::ImportCapture(dir / "a.vcd", {}, dir / "c.kvr");
    ASSERT_TRUE(fromVcd) << fromVcd.error;
    EXPECT_EQ(fromVcd.value->tickDivisor, trip.divisor);
    EXPECT_EQ(fromVcd.value->format, interop::CaptureFormat::kVcd);
    CCaptureStore viaVcd;
    ASSERT_TRUE(viaVcd.Load((dir / "c.kvr").string()));
    EXPECT_EQ(viaVcd.SampleCount(), 1u);
    ASSERT_EQ(viaVcd.PacketCount(), original.PacketCount());
    for (size_t i = 0; i < viaVcd.PacketCount(); ++i) {
        const CCCPacket& p = *original.PacketAt(i);
        const CCCPacket& q = *viaVcd.PacketAt(i);
        EXPECT_EQ(p.relTimeUs, q.relTimeUs) << i;
        EXPECT_EQ(p.bits, q.bits) << i;
        EXPECT_EQ(p.msgBytes, q.msgBytes) << i;
        EXPECT_EQ(p.avgUiUs, q.avgUiUs) << i;
        EXPECT_FALSE(q.hasVbusInfo) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Divisors, RoundTrip,
                         ::testing::Values(Trip{"spr", 20}, Trip{"vdm", 12}, Trip{"swap", 8}, Trip{"noisy", 20}),
                         [](const auto& info) {
                             return std::string(info.param.scenario) + "_" + std::to_string(info.param.divisor);
                         });

// Traffic on both lines: the sink answers on CC2.
constexpr std::string_view kBothLines = R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x1304B12C cc=2
+100us SOP GoodCRC cc=2
+1ms SOP Accept from=src
duration 200ms
)";

TEST(Import, NamedChannelsAndBmcTrafficAreFoundWithoutNames)
{
    TempDir dir;
    const sim::ScenarioParse parsed = sim::ParseScenario(kBothLines);
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    ASSERT_TRUE(test::WriteSimulatedCapture(dir / "a.kvr", *parsed.scenario));
    ASSERT_EQ(interop::WriteSigrokSession(dir / "a.kvr", dir / "a.sr"), "");
    interop::Outcome<interop::LogicCapture> capture = interop::ReadSigrokSession(dir / "a.sr");
    ASSERT_TRUE(capture) << capture.error;
    capture.value->logic[0].name = "D4";
    capture.value->logic[1].name = "probe 7";
    const interop::Outcome<interop::ImportNote> byTraffic =
        interop::WriteImportedRecord(*capture.value, {}, dir / "b.kvr");
    ASSERT_TRUE(byTraffic) << byTraffic.error;
    EXPECT_EQ(byTraffic.value->cc1Channel, "D4");
    EXPECT_EQ(byTraffic.value->cc2Channel, "probe 7");

    // Named the other way round, CC2 of the capture becomes CC1 of the record file.
    interop::ImportOptions swapped;
    swapped.cc1Channel = "PROBE 7";
    swapped.cc2Channel = "d4";
    const interop::Outcome<interop::ImportNote> byName =
        interop::WriteImportedRecord(*capture.value, swapped, dir / "c.kvr");
    ASSERT_TRUE(byName) << byName.error;
    CCaptureStore a, c;
    ASSERT_TRUE(a.Load((dir / "a.kvr").string()));
    ASSERT_TRUE(c.Load((dir / "c.kvr").string()));
    ASSERT_EQ(a.PacketCount(), c.PacketCount());
    for (size_t i = 0; i < a.PacketCount(); ++i)
        EXPECT_EQ(a.PacketAt(i)->channel, 1 - c.PacketAt(i)->channel);
}

}  // namespace
}  // namespace kovaro
