#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>

#include "capture/record_file_writer.h"
#include "export/stitch_job.h"
#include "tests/capture/stream_builders.h"
#include "capture_engine_fixture.h"
#include "device/capture_status_text.h"
#include "device/device_identity.h"

namespace kovaro::test {
namespace {

const SerialBytes kSimulatedSerial = SerialBytesFromText(SimulatedDevice{}.serialText);

TEST_F(CaptureEngineTest, CommandsAreEnabledByDeviceAndRecordingState)
{
    EXPECT_FALSE(engine->CanRun());
    EXPECT_FALSE(engine->CanStop());
    EXPECT_FALSE(engine->CanClear());
    engine->Tick();
    EXPECT_EQ(engine->StatusText(), kConnectedText);
    EXPECT_EQ(host.firstTicks, std::vector<bool>{true});
    EXPECT_TRUE(engine->CanRun());
    EXPECT_FALSE(engine->CanStop());

    ASSERT_TRUE(engine->Run());
    EXPECT_FALSE(engine->CanRun());
    EXPECT_TRUE(engine->CanStop());
    EXPECT_FALSE(engine->Run());  // one recording at a time
    EXPECT_FALSE(engine->CanClear());
    DeliverUpTo(100000);
    engine->Tick();
    EXPECT_TRUE(engine->CanClear());
    StopAndWait();
    EXPECT_TRUE(engine->CanRun());
    EXPECT_FALSE(engine->CanStop());
}

TEST_F(CaptureEngineTest, RecordsEveryByteIntoAFinishedFile)
{
    StartRecording();
    const auto path = File("RAViveriv.kvr");
    EXPECT_EQ(doc.Path(), path.string());
    DeliverUpTo(300000);
    engine->Tick();
    EXPECT_EQ(engine->StatusText().rfind("Capturing... ", 0), 0u) << engine->StatusText();
    EXPECT_NE(engine->StatusText().find("    [File Size=299KB (0%) ]"), std::string::npos) << engine->StatusText();
    EXPECT_GT(doc.Store().SampleCount(), 0u);
    EXPECT_GT(doc.Store().PacketCount(), 0u);
    StopAndWait();
    engine->Tick();
    engine->Tick();
    EXPECT_EQ(engine->StatusText(), kConnectedText);

    const uint64_t delivered = link->DeliveredBytes();
    EXPECT_EQ(StreamOf(path), ExpectedStream(size_t(delivered), 1));
    const std::optional<RecordFileSummary> summary = ReadRecordFileSummary(path);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->header, RecordHeaderState::kComplete);
    EXPECT_EQ(summary->streamByteCount, delivered);
    EXPECT_EQ(summary->firmwareVersion, 0x0103);
    EXPECT_EQ(summary->serial, kSimulatedSerial);

    // The document decoded the whole file, as opening it does.
    CCaptureStore reopened;
    ASSERT_TRUE(reopened.Load(path.string()));
    EXPECT_EQ(doc.Store().SampleCount(), reopened.SampleCount());
    EXPECT_EQ(doc.Store().PacketCount(), reopened.PacketCount());
}

TEST_F(CaptureEngineTest, UnplugFinishesTheFileWithEveryByteReceived)
{
    StartRecording();
    DeliverUpTo(200000);
    engine->Tick();
    link->Unplug();
    engine->Tick();  // the link closes and the recording is stopped
    EXPECT_FALSE(link->IsOpen());
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    engine->Tick();
    engine->Tick();
    EXPECT_EQ(engine->StatusText(), kDisconnectedText);

    const auto path = File("RAViveriv.kvr");
    const uint64_t delivered = link->DeliveredBytes();
    EXPECT_EQ(delivered, 200000u / 64 * 64);
    EXPECT_EQ(StreamOf(path), ExpectedStream(size_t(delivered), 1));
    EXPECT_EQ(ReadRecordFileSummary(path)->streamByteCount, delivered);
    CCaptureStore reopened;
    ASSERT_TRUE(reopened.Load(path.string()));
    EXPECT_EQ(doc.Store().SampleCount(), reopened.SampleCount());

    link->Replug();
    engine->Tick();
    EXPECT_TRUE(engine->CanRun());
}

TEST_F(CaptureEngineTest, AFolderThatCannotBeWrittenStartsNoRecording)
{
    std::ofstream(File("not-a-folder")) << "x";
    engine->Settings().folder = (dir_ / "not-a-folder" / "records").string();
    engine->Tick();
    EXPECT_FALSE(engine->Run());
    EXPECT_FALSE(engine->Recording());
    EXPECT_EQ(host.messages, std::vector<std::string>{kCreateRecordFileErrorText});
    EXPECT_EQ(host.dialogs, 1);  // opened so that the folder can be changed
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    engine->Tick();
    EXPECT_EQ(engine->StatusText(), kConnectedText);
}

TEST_F(CaptureEngineTest, SizeLimitRotatesToNumberedFiles)
{
    engine->Settings().multipleFiles = true;
    engine->Settings().maxFileSizeMb = 1;
    StartRecording();
    DeliverUpTo(2500000);
    EXPECT_EQ(engine->FileIndex(), 3);
    engine->Tick();
    EXPECT_EQ(engine->ShownIndex(), 3);
    EXPECT_EQ(doc.Path(), File("RAViveriv_0003.kvr").string());
    // The host is told of each file the document follows.
    EXPECT_EQ(host.attached,
              (std::vector<std::string>{File("RAViveriv_0001.kvr").string(), File("RAViveriv_0003.kvr").string()}));
    StopAndWait();
    engine->Tick();

    std::vector<uint8_t> joined;
    size_t samples = 0;
    for (const char* name : {"RAViveriv_0001.kvr", "RAViveriv_0002.kvr", "RAViveriv_0003.kvr"}) {
        SCOPED_TRACE(name);
        const auto path = File(name);
        const std::vector<uint8_t> stream = StreamOf(path);
        EXPECT_EQ(ReadRecordFileSummary(path)->streamByteCount, stream.size());
        if (joined.size() < 2000000) {
            // The limit is checked after each write: a file ends with the
            // buffer that took it past the limit.
            EXPECT_GT(stream.size() + kLeadingBytes, 1000000u);
            EXPECT_LE(stream.size() + kLeadingBytes, 1000000u + kMaxReadBytes);
        }
        joined.insert(joined.end(), stream.begin(), stream.end());
        CCaptureStore store;
        ASSERT_TRUE(store.Load(path.string()));
        samples += store.SampleCount();
    }
    EXPECT_FALSE(std::filesystem::exists(File("RAViveriv_0004.kvr")));
    EXPECT_FALSE(std::filesystem::exists(File("RAViveriv.kvr")));
    const std::vector<uint8_t> expected = ExpectedStream(size_t(link->DeliveredBytes()), 1);
    EXPECT_EQ(joined, expected);

    // Joined again, the files are the one long capture.
    const auto whole = File("whole.kvr");
    CRecordFileWriter writer;
    ASSERT_TRUE(writer.Create(whole, kUnityCalRatios, RecordDeviceInfo{}));
    ASSERT_TRUE(writer.Append(expected));
    ASSERT_TRUE(writer.Finish());
    CCaptureStore one;
    ASSERT_TRUE(one.Load(whole.string()));
    EXPECT_EQ(one.SampleCount(), samples);

    // Stitched, the numbered files open as that same capture: the stream
    // runs on across them, and their leading blocks in between are read as
    // information blocks.
    StitchJob job{File("RAViveriv_0001.kvr"), {File("RAViveriv_0002.kvr"), File("RAViveriv_0003.kvr")},
                  File("stitched.kvr")};
    JobControl control;
    ASSERT_EQ(RunStitch(job, control), JobResult::kSuccess);
    CCaptureStore stitched;
    ASSERT_TRUE(stitched.Load(job.output.string()));
    ASSERT_EQ(stitched.SampleCount(), one.SampleCount());
    ASSERT_EQ(stitched.PacketCount(), one.PacketCount());
    EXPECT_GT(one.PacketCount(), 0u);
    for (size_t i = 0; i < one.PacketCount(); ++i) {
        EXPECT_EQ(stitched.PacketAt(i)->relTimeUs, one.PacketAt(i)->relTimeUs);
        EXPECT_EQ(stitched.PacketAt(i)->msgBytes, one.PacketAt(i)->msgBytes);
    }
}

TEST_F(CaptureEngineTest, SizeLimitStopsASingleFileRecording)
{
    engine->Settings().maxFileSizeMb = 1;
    StartRecording();
    link->SetDeliveryLimit(1500000);
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    engine->Tick();
    const auto size = std::filesystem::file_size(File("RAViveriv.kvr"));
    EXPECT_GT(size, 1000000u);
    EXPECT_LE(size, 1000000u + kMaxReadBytes);
    EXPECT_FALSE(std::filesystem::exists(File("RAViveriv_0002.kvr")));
    EXPECT_EQ(ReadRecordFileSummary(File("RAViveriv.kvr"))->header, RecordHeaderState::kComplete);
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kSizeLimit);
}

TEST_F(CaptureEngineTest, AStopAskedForEndsWithoutACause)
{
    engine->Settings().maxFileSizeMb = 1;
    StartRecording();
    link->SetDeliveryLimit(1500000);
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    ASSERT_EQ(engine->EndCause(), RecordingEnd::kSizeLimit);
    engine->Settings().maxFileSizeMb = 100;
    engine->Settings().doNotAskAgain = true;
    ASSERT_TRUE(engine->Run());  // a new recording forgets why the last one ended
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kStopped);
    StopAndWait();
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kStopped);
}

// After a stop the reader writes the file out on its own time. The recording
// must not look as if it ran again meanwhile, or Pause would come back and
// Run stay off until the file is finished.
TEST_F(CaptureEngineTest, AStopHoldsUntilTheFileIsFinished)
{
    StartRecording();
    DeliverUpTo(200000);
    engine->Stop();
    int seenRunning = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No pause between the looks: the file's last write may take only microseconds.
    while (engine->Recording() && std::chrono::steady_clock::now() < deadline)
        seenRunning += engine->RecordingRunning() || engine->CanStop();
    ASSERT_FALSE(engine->Recording());
    EXPECT_EQ(seenRunning, 0);
    EXPECT_FALSE(engine->CanStop());
    EXPECT_TRUE(engine->CanRun());
    EXPECT_EQ(ReadRecordFileSummary(File("RAViveriv.kvr"))->header, RecordHeaderState::kComplete);
}

TEST_F(CaptureEngineTest, KeepingExistingFilesStopsBeforeAnEarlierRecording)
{
    engine->Settings().multipleFiles = true;
    engine->Settings().maxFileSizeMb = 1;
    engine->Settings().keepExistingFiles = true;
    std::ofstream(File("RAViveriv_0002.kvr")) << "earlier";
    StartRecording();
    link->SetDeliveryLimit(1500000);
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kNextFileExists);
    EXPECT_EQ(engine->FileIndex(), 1);
    EXPECT_EQ(std::filesystem::file_size(File("RAViveriv_0002.kvr")), 7u);
    EXPECT_EQ(ReadRecordFileSummary(File("RAViveriv_0001.kvr"))->header, RecordHeaderState::kComplete);
}

TEST_F(CaptureEngineTest, AFailedRotationStopsAndKeepsTheDocumentOnTheLastFile)
{
    engine->Settings().multipleFiles = true;
    engine->Settings().maxFileSizeMb = 1;
    std::filesystem::create_directory(File("RAViveriv_0002.kvr"));  // cannot be created as a file
    StartRecording();
    link->SetDeliveryLimit(1500000);
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    engine->Tick();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kNextFileFailed);
    EXPECT_EQ(engine->EndError(), EISDIR);
    EXPECT_EQ(engine->FileIndex(), 1);
    EXPECT_EQ(doc.Path(), File("RAViveriv_0001.kvr").string());
    const std::vector<uint8_t> stream = StreamOf(File("RAViveriv_0001.kvr"));
    EXPECT_EQ(stream, ExpectedStream(stream.size(), 1));
    EXPECT_EQ(ReadRecordFileSummary(File("RAViveriv_0001.kvr"))->streamByteCount, stream.size());
    CCaptureStore reopened;
    ASSERT_TRUE(reopened.Load(File("RAViveriv_0001.kvr").string()));
    EXPECT_EQ(doc.Store().SampleCount(), reopened.SampleCount());
}

// The file system refuses to let the file grow past a limit, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(CaptureEngineTest, AFailedWriteStopsTheRecordingAndSaysSo)
{
    StartRecording();
    {
        const FileSizeLimit limit(300000);
        link->SetDeliveryLimit(1000000);
        ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    }
    engine->Tick();
    EXPECT_TRUE(engine->WriteFailed());
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kWriteFailed);
    EXPECT_EQ(engine->EndError(), EFBIG);
    EXPECT_EQ(host.messages, std::vector<std::string>{kRecordWriteErrorText});
    const auto path = File("RAViveriv.kvr");
    EXPECT_EQ(std::filesystem::file_size(path), 300000u);
    const std::optional<RecordFileSummary> summary = ReadRecordFileSummary(path);
    EXPECT_EQ(summary->header, RecordHeaderState::kComplete);
    EXPECT_EQ(summary->streamByteCount, 300000u - kLeadingBytes);
    engine->Tick();
    EXPECT_EQ(host.messages.size(), 1u);  // said once
}

class CountLimitTest : public CaptureEngineTest {
protected:
    static constexpr int32_t kMaxPackets = 60;

    void SetUp() override
    {
        CaptureEngineTest::SetUp();
        engine->Settings().maxPdCount = kMaxPackets;
    }

    // Delivers and ticks until the store has gone past its packet limit and
    // the tick has seen it.
    void FillPastTheLimit()
    {
        uint64_t total = link->DeliveredBytes();
        while (!doc.Store().pdFull && total < 20000000) {
            total += 5000;
            DeliverUpTo(total);
            engine->Tick();
        }
        ASSERT_TRUE(doc.Store().pdFull);
    }
};

TEST_F(CountLimitTest, WithMultipleFilesEveryFileHoldsAboutTheLimit)
{
    engine->Settings().multipleFiles = true;
    StartRecording();
    for (int file = 1; file <= 3; ++file) {
        SCOPED_TRACE(file);
        FillPastTheLimit();
        EXPECT_EQ(engine->FileIndex(), file);
        DeliverUpTo(link->DeliveredBytes() + 64 * 64);  // the reader's next write starts the next file
        EXPECT_EQ(engine->FileIndex(), file + 1);
        engine->Tick();  // the document moves there and starts empty
        EXPECT_EQ(engine->ShownIndex(), file + 1);
        EXPECT_FALSE(doc.Store().pdFull);
        EXPECT_LT(doc.Store().PacketCount(), size_t(kMaxPackets));
    }
    StopAndWait();
    engine->Tick();
    for (const char* name : {"RAViveriv_0001.kvr", "RAViveriv_0002.kvr", "RAViveriv_0003.kvr"}) {
        CCaptureStore store;
        ASSERT_TRUE(store.Load(File(name).string()));
        EXPECT_GT(store.PacketCount(), size_t(kMaxPackets)) << name;
        EXPECT_LT(store.PacketCount(), size_t(3 * kMaxPackets)) << name;
    }
}

TEST_F(CountLimitTest, WithoutMultipleFilesTheRecordingStops)
{
    StartRecording();
    FillPastTheLimit();
    EXPECT_TRUE(engine->Recording());
    link->SetDeliveryLimit(link->DeliveredBytes() + 64 * 64);
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(engine->EndCause(), RecordingEnd::kCountLimit);
    EXPECT_FALSE(std::filesystem::exists(File("RAViveriv_0002.kvr")));
}

TEST_F(CountLimitTest, FullStopShowsTheMessageAndStops)
{
    engine->Settings().captureFullStop = true;
    engine->Settings().multipleFiles = true;
    StartRecording();
    FillPastTheLimit();
    EXPECT_EQ(host.messages, std::vector<std::string>{kPdCountFullText});
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    EXPECT_EQ(engine->FileIndex(), 1);
}

TEST_F(CaptureEngineTest, ClearWhileRecordingKeepsTheFirstFile)
{
    StartRecording();
    DeliverUpTo(150000);
    engine->Tick();
    ASSERT_TRUE(engine->CanClear());
    engine->Clear();
    ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    engine->Tick();  // the recording starts over in a new file
    EXPECT_TRUE(engine->Recording());
    EXPECT_EQ(doc.Store().SampleCount(), 0u);
    EXPECT_EQ(doc.Path(), File("RAViveriv_0002.kvr").string());

    const auto first = File("RAViveriv.kvr");
    const std::vector<uint8_t> firstStream = StreamOf(first);
    EXPECT_EQ(firstStream, ExpectedStream(size_t(link->DeliveredBytes()), 1));
    EXPECT_EQ(ReadRecordFileSummary(first)->header, RecordHeaderState::kComplete);

    DeliverUpTo(250000);
    engine->Tick();
    EXPECT_GT(doc.Store().SampleCount(), 0u);
    StopAndWait();
    engine->Tick();
    EXPECT_EQ(StreamOf(first), firstStream);
    const std::vector<uint8_t> all = ExpectedStream(size_t(link->DeliveredBytes()), 1);
    const std::vector<uint8_t> second = StreamOf(File("RAViveriv_0002.kvr"));
    EXPECT_EQ(firstStream.size() + second.size(), all.size());
    EXPECT_TRUE(std::equal(second.begin(), second.end(), all.begin() + std::ptrdiff_t(firstStream.size())));
}

TEST_F(CaptureEngineTest, ClearWhileIdleAsksForAModifiedDocument)
{
    StartRecording();
    DeliverUpTo(100000);
    StopAndWait();
    engine->Tick();
    ASSERT_GT(doc.Store().SampleCount(), 0u);
    doc.modified = true;
    host.saveAnswer = false;
    engine->Clear();
    EXPECT_EQ(host.saveQuestions, 1);
    EXPECT_GT(doc.Store().SampleCount(), 0u);
    host.saveAnswer = true;
    engine->Clear();
    EXPECT_EQ(host.saveQuestions, 2);
    EXPECT_EQ(doc.Store().SampleCount(), 0u);
    EXPECT_FALSE(engine->CanClear());
}

TEST_F(CaptureEngineTest, RunAsksForTheRecordFileSettingsUnlessToldNotTo)
{
    engine->Settings().doNotAskAgain = false;
    engine->Tick();
    host.confirmDialog = false;
    EXPECT_FALSE(engine->Run());
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_FALSE(engine->Recording());

    host.confirmDialog = true;
    host.dialogBaseName = "bench-run";
    EXPECT_TRUE(engine->Run());
    EXPECT_EQ(host.dialogs, 2);
    EXPECT_TRUE(std::filesystem::exists(File("bench-run.kvr")));
    StopAndWait();

    // A name handed over by another program needs no dialog.
    engine->SetHandedOverFileName("handed");
    engine->Tick();
    EXPECT_TRUE(engine->Run());
    EXPECT_EQ(host.dialogs, 2);
    EXPECT_TRUE(std::filesystem::exists(File("handed.kvr")));
}

TEST_F(CaptureEngineTest, QuitDuringABlockingReadFinishesTheFileAndEnds)
{
    StartEngine(SimulatedDevice{});  // the real read timeout
    StartRecording();
    DeliverUpTo(100000);
    ASSERT_TRUE(link->ReadWaiting());
    const uint64_t emptyBefore = link->EmptyReads();
    engine->Quit();
    EXPECT_FALSE(engine->ReaderAlive());
    EXPECT_FALSE(engine->Recording());
    EXPECT_FALSE(link->ReadWaiting());
    EXPECT_EQ(link->EmptyReads(), emptyBefore + 1);  // the read under way returned empty, no further read
    const auto path = File("RAViveriv.kvr");
    EXPECT_EQ(ReadRecordFileSummary(path)->header, RecordHeaderState::kComplete);
    EXPECT_EQ(StreamOf(path).size(), link->DeliveredBytes());
    EXPECT_FALSE(engine->Run());  // nothing records without the reader
}

// Hands over prepared blocks, then nothing.
class BlockSource : public sim::StreamSource {
public:
    explicit BlockSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t Read(std::span<uint8_t> buffer) override
    {
        const size_t n = std::min(buffer.size(), bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + std::ptrdiff_t(pos_), n, buffer.begin());
        pos_ += n;
        return n;
    }
    bool Command(std::span<const uint8_t>) override { return true; }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

std::vector<uint8_t> SampleBlocks(const std::vector<std::array<uint16_t, 3>>& voltages)
{
    std::vector<uint8_t> bytes;
    uint32_t stamp = 1000;
    for (const auto& v : voltages) {
        Block b{};
        WriteLe16(b.data(), 0x2001);
        WriteLe32(b.data() + 2, stamp += 1000);
        WriteLe16(b.data() + 6, v[0]);
        WriteLe16(b.data() + 10, v[1]);
        WriteLe16(b.data() + 14, v[2]);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

TEST(CaptureEngineLive, VbusCrossingsAreReportedWithCalibratedValues)
{
    const std::vector<uint8_t> stream =
        SampleBlocks({{900, 10, 20}, {5000, 1700, 30}, {5100, 1710, 30}, {4900, 1690, 40}, {900, 1600, 50}});
    SimulatedLink link(std::make_unique<BlockSource>(stream), QuickDevice());
    CKvDoc doc;
    FakeCaptureHost host;
    CaptureEngine engine(link, doc, host);
    CalRatios ratios = kUnityCalRatios;
    ratios[kCalVbusMv] = 1010000;
    ratios[kCalCc1Mv] = 990000;
    engine.SetCalibration(ratios);
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> crossings;
    engine.SetVbusCrossingCallback([&](uint32_t vbus, uint32_t cc) {
        std::lock_guard guard(mutex);
        crossings.emplace_back(vbus, cc);
    });
    engine.Start();
    engine.Tick();
    ASSERT_TRUE(Eventually([&] { return link.DeliveredBytes() == stream.size() && link.ReadWaiting(); }));

    const LiveReadings raw = engine.LiveRaw();
    const LiveReadings cal = engine.LiveCal();
    EXPECT_EQ(raw.vbusMv, 900);
    EXPECT_EQ(raw.cc1Mv, 1600);
    EXPECT_EQ(cal.vbusMv, 909);
    EXPECT_EQ(cal.cc1Mv, 1584);
    EXPECT_EQ(cal.cc2Mv, 50);
    std::lock_guard guard(mutex);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{5050, 30u << 16 | 1683},
                                                                 {909, 50u << 16 | 1584}};
    EXPECT_EQ(crossings, expected);
}

TEST_F(CaptureEngineTest, LiveReadingsFollowTheAnalyzer)
{
    engine->Tick();
    DeliverUpTo(200000);
    const LiveReadings raw = engine->LiveRaw();
    EXPECT_GE(raw.vbusMv, 5000 - 250);  // attached, perhaps already at the contract's 9 V
    EXPECT_EQ(engine->LiveCal().vbusMv, raw.vbusMv);
}

// An analyzer is on the bus, but the user has no access to it.
class DeniedLink : public DeviceLink {
public:
    int opens = 0;

protected:
    LinkProblem OpenDevice() override
    {
        ++opens;
        return LinkProblem::kNoPermission;
    }
    std::optional<std::string> ReadStringDescriptor(uint8_t) override { return std::nullopt; }
    bool DeviceDescriptorReadable() override { return false; }
    bool WriteCommand(std::span<const uint8_t>) override { return false; }
    size_t ReadStream(std::span<uint8_t>) override { return 0; }
    void CloseDevice() override {}
};

TEST(CaptureEngineLink, AMissingPermissionIsReportedOnce)
{
    DeniedLink link;
    CKvDoc doc;
    FakeCaptureHost host;
    CaptureEngine engine(link, doc, host);
    engine.Start();
    for (int i = 0; i < 3; ++i)
        engine.Tick();
    EXPECT_EQ(link.opens, 3);  // retried quietly
    EXPECT_EQ(host.problems, std::vector<std::string>{LinkProblemText(LinkProblem::kNoPermission)});
    EXPECT_EQ(engine.StatusText(), kDisconnectedText);
    EXPECT_FALSE(engine.CanRun());
}

}  // namespace
}  // namespace kovaro::test

namespace kovaro::test {
namespace {

TEST_F(CaptureEngineTest, AStalledLinkSaysSoInTheStatusAndRecovers)
{
    StartRecording();
    DeliverUpTo(64 * 40);
    engine->Tick();
    const int limit = NoDataLimitSeconds(engine->Settings().samplingIntervalMs);
    for (int i = 0; i < limit; ++i) {
        engine->Tick();
        EXPECT_EQ(engine->StatusText().find("No data"), std::string::npos) << i;
    }
    engine->Tick();
    EXPECT_TRUE(engine->StatusText().ends_with(NoDataText(limit + 1))) << engine->StatusText();
    EXPECT_TRUE(engine->Recording());
    DeliverUpTo(64 * 80);
    engine->Tick();
    EXPECT_EQ(engine->StatusText().find("No data"), std::string::npos);
    StopAndWait();
}

TEST(NoDataLimit, FollowsTheSamplingInterval)
{
    EXPECT_EQ(NoDataLimitSeconds(10), 3);
    EXPECT_EQ(NoDataLimitSeconds(1000), 6);
    EXPECT_EQ(NoDataText(4), "    [No data from the analyzer for 4s]");
}

}  // namespace
}  // namespace kovaro::test
