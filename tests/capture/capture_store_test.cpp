#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "../pd/packet_builder.h"
#include "capture/capture_store.h"
#include "capture/kv_doc.h"
#include "record_builder.h"
#include "record_file_test_dir.h"

namespace kovaro {
namespace {

using test::RecordBuilder;

struct RecordingStatus : StatusSink {
    std::vector<std::string> texts;
    std::vector<std::string> messages;
    void ShowStatus(const std::string& text) override { texts.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// Pulse widths of a whole message on the line (preamble, SOP, bytes, CRC, EOP).
std::vector<uint8_t> MessageWidths(const test::LineSet& set, const std::vector<uint8_t>& bytes)
{
    const CCCPacket p = test::MessagePacket(set, bytes);
    return test::BmcWidths(std::vector<int>(p.bits.begin(), p.bits.end()));
}

const std::vector<uint8_t> kSourceCaps = {0xA1, 0x11, 0x2C, 0x91, 0x01, 0x26};  // 5 V 3 A
const std::vector<uint8_t> kGoodCrc = {0x41, 0x00};

struct StoreTest : RecordFileTest {
    RecordingStatus status;
    CCaptureStore store{&status};
    std::string Path(const char* name) const { return PathOf(name).string(); }
};

TEST_F(StoreTest, DecodesSamplesAndMessagesOfAFile)
{
    CalRatios ratios = kUnityCalRatios;
    ratios[kCalVbusMv] = 1010000;
    RecordBuilder b(ratios);
    b.Sample(1000, 5000, 1598, 1700, 0).StartEdges(1500);
    b.Burst(0, 100, MessageWidths(test::kLineSop, kSourceCaps));
    b.Sample(21000, 5100, 3196, 1680, 0);
    b.Burst(1, 30000, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(Path("a.kvr"));

    ASSERT_TRUE(store.Load(Path("a.kvr")));
    EXPECT_EQ(status.texts.back(), "Decode completed.");
    ASSERT_EQ(store.SampleCount(), 2u);
    EXPECT_EQ(store.SampleAt(0)->vbusMv, 5050);  // the file's calibration applies
    EXPECT_EQ(store.SampleAt(0)->vbusMa, 1500);
    EXPECT_EQ(store.SampleAt(1)->relTimeUs, 20000u);
    EXPECT_EQ(store.SampleAt(0)->fileOffset, 128u);

    ASSERT_EQ(store.PacketCount(), 2u);
    const CCCPacket& caps = *store.PacketAt(0);
    EXPECT_EQ(caps.orderedSet, kOsSop);
    EXPECT_TRUE(caps.crcGood);
    EXPECT_EQ(caps.msgByteCount, 6);
    EXPECT_TRUE(std::equal(kSourceCaps.begin(), kSourceCaps.end(), caps.msgBytes.begin()));
    EXPECT_EQ(caps.channel, 0);
    EXPECT_EQ(caps.index, 0);
    EXPECT_NEAR(double(caps.relTimeUs), double(b.NowUs(0)) - 1000, 20000);
    EXPECT_TRUE(caps.hasVbusInfo);  // the later sample of the same chunk is already there
    EXPECT_EQ(caps.vbusMv, 5050);
    EXPECT_NEAR(caps.avgUiUs, 8 * 20 / 48.0, 0.01);

    const CCCPacket& ack = *store.PacketAt(1);
    EXPECT_EQ(ack.channel, 1);
    EXPECT_TRUE(ack.crcGood);
    EXPECT_GT(ack.relTimeUs, caps.relTimeUs);
    EXPECT_FALSE(ack.hasVbusInfo);  // after the latest sample
    EXPECT_EQ(store.packetStats().total, 2);
}

TEST_F(StoreTest, FileWithOnlyTheLeadingBlocksIsAnEmptyCapture)
{
    CalRatios ratios = kUnityCalRatios;
    ratios[kCalCc2Ma] = 990000;
    RecordBuilder(ratios).WriteTo(Path("empty.kvr"));
    ASSERT_TRUE(store.Load(Path("empty.kvr")));
    EXPECT_EQ(store.SampleCount(), 0u);
    EXPECT_EQ(store.PacketCount(), 0u);
    EXPECT_EQ(store.CalibrationRatios(), ratios);
    EXPECT_EQ(status.texts.back(), "Decode completed.");
    EXPECT_EQ(store.DecodePos(), 128u);
}

TEST_F(StoreTest, MissingFileLeavesAClearedStoreWithItsPath)
{
    EXPECT_FALSE(store.Load(Path("none.kvr")));
    EXPECT_EQ(store.Path(), Path("none.kvr"));
    EXPECT_EQ(store.PacketCount(), 0u);
}

TEST_F(StoreTest, AFileThatCannotBeReadIsNotReportedAsDecoded)
{
    EXPECT_FALSE(store.Load(Path("none.kvr")));
    for (const std::string& text : status.texts)
        EXPECT_EQ(text.find("Decode completed."), std::string::npos) << text;
}

// Bytes of a file with a few messages on both lines.
std::vector<uint8_t> SoundFileBytes(const std::string& path)
{
    RecordBuilder b;
    b.Sample(1000, 5000).StartEdges(1500);
    for (int i = 0; i < 12; ++i) {
        b.Burst(i % 2, 300, MessageWidths(test::kLineSop, kSourceCaps));
        b.Sample(uint32_t(b.NowUs(0)), 5000);
    }
    b.WriteTo(path);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(StoreTest, CountsTheBlocksItCouldNotUse)
{
    const std::string path = Path("sound.kvr");
    const std::vector<uint8_t> sound = SoundFileBytes(path);
    ASSERT_TRUE(store.Load(path));
    EXPECT_EQ(store.UnusableBlocks(), 0u);  // waiting for the first anchor is no loss
    EXPECT_EQ(status.texts.back(), "Decode completed.");
    const size_t packets = store.PacketCount();

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint64_t atLeast;
        uint64_t atMost;
    };
    const auto edgeBlockAt = [](const std::vector<uint8_t>& bytes, int nth) {
        int seen = 0;
        for (size_t at = 2 * kBlockSize; at + kBlockSize <= bytes.size(); at += kBlockSize)
            if (KindOfBlock(&bytes[at]) == BlockKind::Edges && seen++ == nth)
                return at;
        return size_t(0);
    };
    const Case cases[] = {
        {"cut inside a block", [](auto& b) { b.resize(b.size() - 40); }, 1, 1},
        {"one edge block lost",
         [&](auto& b) {
             const size_t at = edgeBlockAt(b, 20);
             b.erase(b.begin() + ptrdiff_t(at), b.begin() + ptrdiff_t(at + kBlockSize));
         },
         1, 9},
        {"a sample block claims 15 records", [](auto& b) { b[2 * kBlockSize] = 0x0F; }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = sound;
        c.damage(bytes);
        WriteBytes(Path("damaged.kvr"), bytes);
        status.texts.clear();
        ASSERT_TRUE(store.Load(Path("damaged.kvr")));
        EXPECT_GE(store.UnusableBlocks(), c.atLeast);
        EXPECT_LE(store.UnusableBlocks(), c.atMost);
        EXPECT_LE(store.PacketCount(), packets);
        const std::string expected =
            store.UnusableBlocks() == 1
                ? std::string("Decode completed. 1 block was skipped or unreadable.")
                : "Decode completed. " + std::to_string(store.UnusableBlocks()) + " blocks were skipped or unreadable.";
        EXPECT_EQ(status.texts.back(), expected);
        EXPECT_EQ(store.DecodeSummary(), expected);
    }

    // Random bytes behind the two leading blocks.
    std::vector<uint8_t> bytes(sound.begin(), sound.begin() + 2 * kBlockSize);
    std::mt19937 random(5);
    for (int i = 0; i < 64 * 100; ++i)
        bytes.push_back(uint8_t(random()));
    WriteBytes(Path("random.kvr"), bytes);
    store.Load(Path("random.kvr"));
    EXPECT_GT(store.UnusableBlocks(), 20u);
    // A clear forgets the count.
    store.Clear();
    EXPECT_EQ(store.UnusableBlocks(), 0u);
}

TEST_F(StoreTest, PacketsBeforeTheFirstSampleAreDropped)
{
    RecordBuilder b;
    b.StartEdges(1000).Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.Sample(uint32_t(b.NowUs(0) + 10), 5000);
    b.Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(Path("early.kvr"));
    store.Load(Path("early.kvr"));
    EXPECT_EQ(store.PacketCount(), 1u);
}

TEST_F(StoreTest, GrowingFileDecodesAsTheWholeFile)
{
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    for (int i = 0; i < 40; ++i) {
        b.Burst(i & 1, 50, MessageWidths(test::kLineSop, i % 3 ? kGoodCrc : kSourceCaps));
        if (i % 7 == 0)
            b.Sample(uint32_t(b.NowUs(0)), uint16_t(5000 + i));
    }
    const std::vector<uint8_t>& bytes = b.Bytes();
    b.WriteTo(Path("whole.kvr"));
    CCaptureStore whole;
    whole.Load(Path("whole.kvr"));
    ASSERT_EQ(whole.PacketCount(), 40u);

    // The same bytes arriving in odd pieces, cutting blocks in two.
    const std::string growing = Path("growing.kvr");
    std::ofstream(growing, std::ios::binary).close();
    store.Load(growing);
    std::mt19937 random(3);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min<size_t>(bytes.size() - at, 1 + random() % 3000);
        std::ofstream out(growing, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(bytes.data() + at), std::streamsize(n));
        out.close();
        at += n;
        store.DecodeNew();
        EXPECT_EQ(store.DecodePos() % 64, 0u);
    }
    ASSERT_EQ(store.PacketCount(), whole.PacketCount());
    ASSERT_EQ(store.SampleCount(), whole.SampleCount());
    for (size_t i = 0; i < whole.PacketCount(); ++i) {
        const CCCPacket& a = *whole.PacketAt(i);
        const CCCPacket& g = *store.PacketAt(i);
        EXPECT_EQ(a.relTimeUs, g.relTimeUs);
        EXPECT_EQ(a.msgBytes, g.msgBytes);
        EXPECT_EQ(a.crcGood, g.crcGood);
        EXPECT_EQ(a.senderSide, g.senderSide);
    }
}

TEST_F(StoreTest, OrdersPacketsByTimeAndKeepsArrivalOrderForEqualTimes)
{
    // Channel 1's burst lies before channel 0's second one but arrives after it.
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    b.Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.Burst(0, 100, MessageWidths(test::kLineSop, kSourceCaps));
    b.Burst(1, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(Path("order.kvr"));
    store.Load(Path("order.kvr"));
    ASSERT_EQ(store.PacketCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(store.PacketAt(i)->index, int32_t(i));
        if (i) {
            EXPECT_LE(store.PacketAt(i - 1)->relTimeUs, store.PacketAt(i)->relTimeUs);
        }
    }
    EXPECT_EQ(store.PacketAt(1)->channel, 1);
}

TEST_F(StoreTest, LookupsByDisplayTime)
{
    RecordBuilder b;
    b.Sample(0, 5000).Sample(1000, 5001).StartEdges(2000);
    b.Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(Path("t.kvr"));
    store.Load(Path("t.kvr"));
    ASSERT_EQ(store.PacketCount(), 2u);
    const int64_t first = store.DisplayTime(store.PacketAt(0)->relTimeUs);
    size_t index = 99;
    EXPECT_EQ(store.PacketAtTime(first - 1), nullptr);
    EXPECT_EQ(store.PacketAtTime(first, &index), store.PacketAt(0));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(store.PacketAtTime(INT64_MAX, &index), store.PacketAt(1));
    EXPECT_EQ(store.SampleAtTime(999), store.SampleAt(0));
    EXPECT_EQ(store.SampleAtTime(1000), store.SampleAt(1));
    EXPECT_EQ(store.SampleAtTime(-1), nullptr);
    EXPECT_EQ(store.PacketAt(2), nullptr);
    EXPECT_EQ(store.SampleAt(2), nullptr);

    std::vector<int64_t> changes;
    store.AddTimeOriginListener([&](int64_t change) { changes.push_back(change); });
    store.SetTimeOrigin(500, false);
    store.SetTimeOrigin(-200, true);
    EXPECT_EQ(store.TimeOrigin(), 300);
    EXPECT_EQ(changes, (std::vector<int64_t>{500, -200}));
    EXPECT_EQ(store.SampleAtTime(699), store.SampleAt(0));
    EXPECT_EQ(store.SampleAtTime(700), store.SampleAt(1));
}

TEST_F(StoreTest, AutoRemoveCutsBackInOneBatchAndClearsLinks)
{
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    const std::string path = Path("auto.kvr");
    b.WriteTo(path);
    store.ApplyLimits(10, 1000, true, false);
    store.Load(path);
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 4; ++i)
            b.Burst(0, 50, MessageWidths(test::kLineSop, kGoodCrc));
        b.WriteTo(path);
        store.DecodeNew();
        EXPECT_LE(store.PacketCount(), 11u + 4u);
    }
    EXPECT_TRUE(store.removedOld);
    EXPECT_FALSE(store.pdFull);
    for (size_t i = 0; i < store.PacketCount(); ++i)
        EXPECT_EQ(store.PacketAt(i)->index, int32_t(i));

    // Without auto-remove the store only reports that it is full, at the next step.
    CCaptureStore full;
    full.ApplyLimits(10, 1000, false, false);
    full.Load(path);
    EXPECT_FALSE(full.pdFull);
    b.Burst(0, 50, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(path);
    full.DecodeNew();
    EXPECT_EQ(full.PacketCount(), 25u);
    EXPECT_TRUE(full.pdFull);
}

// A long recording with auto-remove on holds the room of the packets it keeps,
// not of every packet it ever read.
TEST_F(StoreTest, AutoRemoveGivesBackTheRoomOfRemovedPackets)
{
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    const std::string path = Path("long.kvr");
    b.WriteTo(path);
    store.ApplyLimits(100, 1000, true, false);
    store.Load(path);
    const std::vector<uint8_t> ack = MessageWidths(test::kLineSop, kGoodCrc);
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < PacketPool::kChunkPackets; ++i)
            b.Burst(0, 50, ack);
        b.WriteTo(path);
        store.DecodeNew();
    }
    EXPECT_EQ(store.PacketCount() + store.DroppedPacketCount(), kRounds * PacketPool::kChunkPackets);
    EXPECT_LT(store.PacketHeapBytes(), 3 * PacketPool::kChunkPackets * (sizeof(CCCPacket) + 64));
    for (size_t i = 0; i < store.PacketCount(); ++i)
        ASSERT_TRUE(store.PacketAt(i)->crcGood) << i;
}

// Links between stored packets point at the packets the store holds.
TEST_F(StoreTest, ARequestLinksTheCapabilitiesItAnswersAsStored)
{
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    b.Burst(0, 50, MessageWidths(test::kLineSop, kSourceCaps));
    b.Burst(0, 200, MessageWidths(test::kLineSop, {0x82, 0x10, 0x2C, 0xB1, 0x04, 0x21}));
    b.WriteTo(Path("request.kvr"));
    ASSERT_TRUE(store.Load(Path("request.kvr")));
    ASSERT_EQ(store.PacketCount(), 2u);
    EXPECT_EQ(store.PacketAt(1)->requestedCaps, store.PacketAt(0));
}

TEST_F(StoreTest, SaveCopiesAndAppendsTheTrailer)
{
    RecordBuilder b;
    b.Sample(0, 5000).StartEdges(100);
    for (int i = 0; i < 3; ++i)
        b.Burst(0, 100, MessageWidths(test::kLineSop, kGoodCrc));
    b.WriteTo(Path("src.kvr"));

    CKvDoc doc(&status);
    ASSERT_TRUE(doc.OpenDocument(Path("src.kvr")));
    CCaptureStore& s = doc.Store();
    ASSERT_EQ(s.PacketCount(), 3u);
    const auto size = std::filesystem::file_size(Path("src.kvr"));

    EXPECT_TRUE(doc.SaveDocument(Path("src.kvr"), std::nullopt));  // nothing changed: nothing written
    EXPECT_EQ(std::filesystem::file_size(Path("src.kvr")), size);

    s.PacketAt(2)->marked = true;
    s.markerAPacket = s.PacketAt(0);
    s.markerBPacket = s.PacketAt(1);
    s.SetTimeOrigin(77, false);
    doc.markersChanged = true;
    ASSERT_TRUE(doc.SaveDocument(Path("copy.kvr"), GraphMarkers{10, 20}));
    EXPECT_FALSE(doc.markersChanged);
    EXPECT_EQ(std::filesystem::file_size(Path("src.kvr")), size);
    EXPECT_EQ(std::filesystem::file_size(Path("copy.kvr")), size + 64);

    CCaptureStore again;
    again.Load(Path("copy.kvr"));
    EXPECT_EQ(again.TimeOrigin(), 77);
    EXPECT_EQ(again.markerAPacket, again.PacketAt(0));
    EXPECT_EQ(again.markerBPacket, again.PacketAt(1));
    EXPECT_FALSE(again.PacketAt(1)->marked);
    EXPECT_TRUE(again.PacketAt(2)->marked);
    EXPECT_EQ(again.FileMarkerTimes().markerO, std::optional<uint64_t>(87));
    EXPECT_EQ(again.FileMarkerTimes().markerX, std::optional<uint64_t>(97));

    EXPECT_FALSE(doc.SaveDocument((dir_ / "no" / "such" / "x.kvr").string(), std::nullopt));
    EXPECT_EQ(status.messages.back(), "Save File Error");
}

TEST_F(StoreTest, IntegratesVbusEnergyAcrossTheCurrentsZeroCrossing)
{
    // 5 V at +1.5 A, then -1.5 A one second later: the crossing is in the middle.
    RecordBuilder b;
    b.Sample(0, 5000, 1598).Sample(1000000, 5000, -1598).Sample(2000000, 5000, -1598);
    b.WriteTo(Path("e.kvr"));
    store.Load(Path("e.kvr"));
    auto e = store.Integrate(0, 2000000);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->positiveMj, 7500.0f * 0.5f / 2, 1e-3);  // 7.5 W falling to 0 over half a second
    EXPECT_NEAR(e->negativeMj, 7500.0f * 0.5f / 2 + 7500.0f, 1e-3);
    auto part = store.Integrate(1000000, 1500000);
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->negativeMj, 3750.0f, 1e-3);
    EXPECT_FALSE(store.Integrate(-1, 10));
}

TEST_F(StoreTest, AnyBytesLoadWithoutHarm)
{
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        std::vector<uint8_t> bytes(size_t(random() % 40000));
        for (auto& x : bytes)
            x = uint8_t(random());
        // Make some of it look like the real thing.
        for (size_t i = 0; i + 64 <= bytes.size(); i += 64 * (1 + random() % 5))
            bytes[i + 1] = uint8_t(random() % 3 == 0 ? 0xFF : bytes[i + 1] & 0x4F);
        const std::string path = Path("random.kvr");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        store.Load(path);
        EXPECT_EQ(store.DecodePos(), bytes.size() / 64 * 64);
        for (size_t i = 0; i < store.PacketCount(); ++i)
            EXPECT_LE(store.PacketAt(i)->msgByteCount, kMaxMsgBytes);
    }
}

}  // namespace
}  // namespace kovaro
