#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "capture/capture_store.h"
#include "capture/record_file_writer.h"
#include "export/stitch_files.h"
#include "export/stitch_job.h"
#include "export_test_dir.h"

namespace kovaro {
namespace {

struct StitchJobTest : test::ExportTest {
    std::vector<uint8_t> Bytes(size_t size, uint8_t seed) const
    {
        std::vector<uint8_t> bytes(size);
        std::iota(bytes.begin(), bytes.end(), seed);
        return bytes;
    }

    JobControl control;
};

// The stream of one recording, written once as a single file and once split
// into numbered files the way a recording rotates them.
struct RecordingTest : StitchJobTest {
    void SetUp() override
    {
        StitchJobTest::SetUp();
        sim::ScenarioParse parsed = sim::ParseScenario(test::kTrafficScenario);
        ASSERT_TRUE(parsed.scenario);
        parsed.scenario->durationUs = 600000;
        sim::AnalyzerConfig config;
        config.samplingIntervalMs = 1;
        stream = sim::GenerateStream(*parsed.scenario, config);
        ASSERT_GT(stream.size(), 3u * sim::kMaxTransferBytes);

        WriteRecord(PathOf("long.kvr"), 0, stream.size());
        const size_t third = stream.size() / 3 / 64 * 64;
        WriteRecord(PathOf("RAViveriv_0001.kvr"), 0, third);
        WriteRecord(PathOf("RAViveriv_0002.kvr"), third, 2 * third);
        WriteRecord(PathOf("RAViveriv_0003.kvr"), 2 * third, stream.size());
    }

    void WriteRecord(const std::string& path, size_t from, size_t to) const
    {
        CRecordFileWriter writer;
        ASSERT_TRUE(writer.Create(path, kUnityCalRatios, RecordDeviceInfo{}));
        ASSERT_TRUE(writer.Append(std::span(stream.data() + from, to - from)));
        ASSERT_TRUE(writer.Finish());
    }

    std::vector<uint8_t> stream;
};

TEST_F(RecordingTest, StitchedNumberedFilesDecodeLikeOneLongFile)
{
    const std::string folder = dir_.string();
    const SeriesFile base = BaseList(folder)[0];
    const std::vector<SeriesFile> follow = FollowList(folder, base);
    ASSERT_EQ(follow.size(), 2u);
    const std::optional<std::string> out = StitchOutputName(folder, base, follow, {true, true});
    ASSERT_EQ(out, PathOf("Stitched_RAViveriv_0001-0003.kvr"));
    StitchJob job{base.path, {follow[0].path, follow[1].path}, *out};
    ASSERT_EQ(RunStitch(job, control), JobResult::kSuccess);
    EXPECT_EQ(control.Progress(), 100);

    CCaptureStore whole;
    CCaptureStore stitched;
    ASSERT_TRUE(whole.Load(PathOf("long.kvr")));
    ASSERT_TRUE(stitched.Load(*out));
    ASSERT_GT(whole.PacketCount(), 100u);
    ASSERT_EQ(stitched.SampleCount(), whole.SampleCount());
    for (size_t i = 0; i < whole.SampleCount(); ++i) {
        const CVbusInfo& a = *stitched.SampleAt(i);
        const CVbusInfo& b = *whole.SampleAt(i);
        ASSERT_EQ(a.relTimeUs, b.relTimeUs) << i;
        ASSERT_EQ(a.vbusMv, b.vbusMv) << i;
        ASSERT_EQ(a.vbusMa, b.vbusMa) << i;
        ASSERT_EQ(a.cc1Mv, b.cc1Mv) << i;
    }
    ASSERT_EQ(stitched.PacketCount(), whole.PacketCount());
    for (size_t i = 0; i < whole.PacketCount(); ++i) {
        const CCCPacket& a = *stitched.PacketAt(i);
        const CCCPacket& b = *whole.PacketAt(i);
        ASSERT_EQ(a.relTimeUs, b.relTimeUs) << i;
        ASSERT_EQ(a.channel, b.channel) << i;
        ASSERT_EQ(a.edgeCount, b.edgeCount) << i;
        ASSERT_EQ(a.crcGood, b.crcGood) << i;
        ASSERT_EQ(a.msgByteCount, b.msgByteCount) << i;
        ASSERT_EQ(a.msgBytes, b.msgBytes) << i;
    }
}

TEST_F(StitchJobTest, TheOutputIsTheFilesOneAfterTheOther)
{
    WriteBytes(PathOf("a_0001.kvr"), Bytes(1500000, 1));
    WriteBytes(PathOf("a_0002.kvr"), Bytes(64, 2));
    WriteBytes(PathOf("a_0003.KVR"), {});
    WriteBytes(PathOf("a_0004.kvr"), Bytes(2100000, 3));
    const StitchJob job{PathOf("a_0001.kvr"),
                        {PathOf("a_0002.kvr"), PathOf("a_0003.KVR"), PathOf("a_0004.kvr")},
                        PathOf("out.kvr")};
    ASSERT_EQ(RunStitch(job, control), JobResult::kSuccess);
    std::vector<uint8_t> expected = Bytes(1500000, 1);
    for (const std::vector<uint8_t>& part : {Bytes(64, 2), Bytes(2100000, 3)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(ReadAll(PathOf("out.kvr")), expected);
}

TEST_F(StitchJobTest, EmptyFilesStitchToAnEmptyFile)
{
    WriteBytes(PathOf("a_0001.kvr"), {});
    WriteBytes(PathOf("a_0002.kvr"), {});
    ASSERT_EQ(RunStitch({PathOf("a_0001.kvr"), {PathOf("a_0002.kvr")}, PathOf("out.kvr")}, control),
              JobResult::kSuccess);
    EXPECT_TRUE(std::filesystem::exists(PathOf("out.kvr")));
    EXPECT_EQ(control.Progress(), 100);
}

TEST_F(StitchJobTest, AFileThatCannotBeOpenedFailsBeforeAnythingIsWritten)
{
    WriteBytes(PathOf("a_0001.kvr"), Bytes(100, 1));
    const StitchJob job{PathOf("a_0001.kvr"), {PathOf("a_0002.kvr")}, PathOf("out.kvr")};
    EXPECT_EQ(RunStitch(job, control), JobResult::kCannotOpenInput);
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.kvr")));
    const StitchJob noBase{PathOf("gone_0001.kvr"), {PathOf("a_0001.kvr")}, PathOf("out.kvr")};
    EXPECT_EQ(RunStitch(noBase, control), JobResult::kCannotOpenInput);
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.kvr")));
}

TEST_F(StitchJobTest, AnOutputThatIsOneOfTheInputsIsRefused)
{
    WriteBytes(PathOf("a_0001.kvr"), Bytes(100, 1));
    WriteBytes(PathOf("a_0002.kvr"), Bytes(100, 2));
    const StitchJob job{PathOf("a_0001.kvr"), {PathOf("a_0002.kvr")}, PathOf("./a_0002.kvr")};
    EXPECT_EQ(RunStitch(job, control), JobResult::kOutputIsInput);
    EXPECT_EQ(ReadAll(PathOf("a_0002.kvr")), Bytes(100, 2));
}

TEST_F(StitchJobTest, AnOutputThatCannotBeCreatedFails)
{
    WriteBytes(PathOf("a_0001.kvr"), Bytes(100, 1));
    EXPECT_EQ(RunStitch({PathOf("a_0001.kvr"), {}, PathOf("no/out.kvr")}, control), JobResult::kCannotCreateOutput);
}

TEST_F(StitchJobTest, AnAbortLeavesTheOutputAsFarAsItWasWritten)
{
    WriteBytes(PathOf("a_0001.kvr"), Bytes(1500000, 1));
    WriteBytes(PathOf("a_0002.kvr"), Bytes(1000, 2));
    control.RequestAbort();
    const StitchJob job{PathOf("a_0001.kvr"), {PathOf("a_0002.kvr")}, PathOf("out.kvr")};
    EXPECT_EQ(RunStitch(job, control), JobResult::kAborted);
    EXPECT_EQ(ReadAll(PathOf("out.kvr")).size(), 1048576u);
    EXPECT_EQ(control.Progress(), int32_t(1048576ull * 100 / 1501000));
}

}  // namespace
}  // namespace kovaro
