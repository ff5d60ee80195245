#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../simulated_capture.h"
#include "capture/capture_store.h"
#include "capture/record_stream.h"
#include "capture/text_format.h"
#include "pd/column_text.h"
#include "pd/packet_texts.h"
#include "sim/scenario.h"

namespace kovaro {
namespace {

// Steps of ten blocks: a handful of packets per step, so that a small
// capture goes through every hand-over and release a long file sees.
constexpr size_t kTinyStepBytes = 640;

// Everything a reader of the records can see: each packet's number, time,
// idle time and every column (the supply columns take a sample), each
// sample's time and values.
std::string PacketLine(CCCPacket& p, IdleTimeClock& clock)
{
    const int64_t idle = clock.Next(p);
    return Format("P %d %lld ", p.index, static_cast<long long>(PacketDisplayTime(p))) +
           CsvRow(p, false, false, idle) + Format(" link %d", p.requestedCaps ? p.requestedCaps->index : -1);
}

std::string SampleLine(const CVbusInfo& s, const CCaptureStore& store)
{
    return Format("S %lld %u %d %u %u %d %d", static_cast<long long>(store.DisplayTime(s.relTimeUs)), s.vbusMv,
                  s.vbusMa, s.cc1Mv, s.cc2Mv, s.cc1Ma, s.cc2Ma);
}

// The records of a whole load, in the export's order: at equal times the packet first.
std::vector<std::string> LoadedLines(const std::string& path, bool withSamples)
{
    CCaptureStore store;
    EXPECT_TRUE(store.Load(path));
    std::vector<std::string> lines;
    IdleTimeClock clock;
    size_t si = 0;
    size_t pi = 0;
    const size_t samples = withSamples ? store.SampleCount() : 0;
    while (si < samples || pi < store.PacketCount()) {
        const CVbusInfo* s = si < samples ? store.SampleAt(si) : nullptr;
        CCCPacket* p = store.PacketAt(pi);
        if (s && (!p || s->relTimeUs < p->relTimeUs)) {
            lines.push_back(SampleLine(*s, store));
            ++si;
        } else {
            lines.push_back(PacketLine(*p, clock));
            ++pi;
        }
    }
    return lines;
}

struct Streamed {
    std::vector<std::string> lines;
    size_t mostPacketsResident = 0;
};

Streamed StreamedLines(const std::string& path, bool withSamples, size_t stepBytes)
{
    CCaptureStore store;
    RecordStream stream(store);
    stream.SetStepBytes(stepBytes);
    Streamed out;
    IdleTimeClock clock;
    RecordStream::Handlers handlers;
    handlers.packet = [&](CCCPacket& p) {
        out.lines.push_back(PacketLine(p, clock));
        return true;
    };
    if (withSamples)
        handlers.sample = [&](const CVbusInfo& s) {
            out.lines.push_back(SampleLine(s, store));
            return true;
        };
    handlers.step = [&] {
        out.mostPacketsResident = std::max(out.mostPacketsResident, store.PacketCount());
        return true;
    };
    EXPECT_TRUE(stream.Run(path, handlers));
    EXPECT_FALSE(stream.Stopped());
    EXPECT_EQ(stream.PacketsHandedOver() + (withSamples ? stream.SamplesHandedOver() : 0), out.lines.size());
    return out;
}

void ExpectSameLines(const std::vector<std::string>& streamed, const std::vector<std::string>& loaded)
{
    ASSERT_EQ(streamed.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        ASSERT_EQ(streamed[i], loaded[i]) << "record " << i;
}

class RecordStreamTest : public ::testing::Test {
protected:
    std::string PathOf(std::string_view name) const
    {
        return (std::filesystem::temp_directory_path() /
                ("kovaro-record-stream-" + std::to_string(::getpid()) + "-" + std::string(name) + ".kvr"))
            .string();
    }
    void TearDown() override
    {
        for (const std::string& path : written_)
            std::filesystem::remove(path);
    }
    std::string Write(std::string_view name)
    {
        const std::string path = PathOf(name);
        written_.push_back(path);
        const std::optional<sim::Scenario> scenario = sim::BuiltinScenario(name);
        EXPECT_TRUE(scenario && test::WriteSimulatedCapture(path, *scenario));
        return path;
    }
    // The same capture with a trailer that moves the time origin and marks a packet.
    std::string WithTrailer(const std::string& source)
    {
        const std::string path = PathOf("trailer");
        written_.push_back(path);
        CCaptureStore store;
        EXPECT_TRUE(store.Load(source));
        store.SetTimeOrigin(123457, false);
        if (store.PacketCount() > 3)
            store.PacketAt(3)->marked = true;
        EXPECT_TRUE(store.Save(path, true, std::nullopt));
        return path;
    }

private:
    std::vector<std::string> written_;
};

TEST_F(RecordStreamTest, HandsOverWhatAWholeLoadHoldsInEveryScenario)
{
    for (std::string_view name : sim::BuiltinScenarioNames()) {
        SCOPED_TRACE(std::string(name));
        const std::string path = Write(name);
        for (bool withSamples : {false, true}) {
            SCOPED_TRACE(withSamples ? "with samples" : "packets only");
            const std::vector<std::string> loaded = LoadedLines(path, withSamples);
            ASSERT_FALSE(loaded.empty());
            for (size_t step : {kTinyStepBytes, CCaptureStore::kDecodeChunkBytes}) {
                SCOPED_TRACE(Format("steps of %zu bytes", step));
                ExpectSameLines(StreamedLines(path, withSamples, step).lines, loaded);
            }
        }
    }
}

TEST_F(RecordStreamTest, KeepsOnlyAFewPacketsResidentWhileItReads)
{
    const std::string path = Write("long");
    CCaptureStore whole;
    ASSERT_TRUE(whole.Load(path));
    ASSERT_GT(whole.PacketCount(), 1000u);
    const Streamed streamed = StreamedLines(path, false, kTinyStepBytes);
    EXPECT_LT(streamed.mostPacketsResident, 64u);
}

TEST_F(RecordStreamTest, TakesTheTrailersTimeOriginFromTheFirstPacket)
{
    const std::string path = WithTrailer(Write("spr"));
    const std::vector<std::string> loaded = LoadedLines(path, true);
    ASSERT_FALSE(loaded.empty());
    ExpectSameLines(StreamedLines(path, true, kTinyStepBytes).lines, loaded);
    CCaptureStore store;
    RecordStream stream(store);
    RecordStream::Handlers handlers;
    handlers.packet = [](CCCPacket&) { return true; };
    ASSERT_TRUE(stream.Run(path, handlers));
    // The decode sets the info again in file order, so that nothing counts twice.
    EXPECT_EQ(store.TimeOrigin(), 123457);
    EXPECT_EQ(store.ListMarkerTimes().size(), 1u);
}

TEST_F(RecordStreamTest, StopsWhenAHandlerSaysSo)
{
    const std::string path = Write("long");
    CCaptureStore store;
    RecordStream stream(store);
    stream.SetStepBytes(kTinyStepBytes);
    RecordStream::Handlers handlers;
    handlers.packet = [&](CCCPacket&) { return stream.PacketsHandedOver() < 10; };
    ASSERT_TRUE(stream.Run(path, handlers));
    EXPECT_TRUE(stream.Stopped());
    EXPECT_EQ(stream.PacketsHandedOver(), 10u);
}

}  // namespace
}  // namespace kovaro
