#include <gtest/gtest.h>

#include <algorithm>

#include "capture/capture_store.h"
#include "capture/edge_stream.h"
#include "export/kvr_export.h"
#include "export/marker_choice.h"
#include "export_test_dir.h"

namespace kovaro {
namespace {

struct KvrTest : test::ExportTest {
    void SetUp() override
    {
        test::ExportTest::SetUp();
        source = WriteCapture("traffic.kvr", test::kTrafficScenario, 300000);
        ASSERT_TRUE(store.Load(source));
        ASSERT_GT(store.PacketCount(), 100u);
    }
    int64_t PacketTime(size_t i) const { return store.DisplayTime(store.PacketAt(i)->relTimeUs); }

    JobResult Export(const ExportRange& range, const std::string& out)
    {
        return WriteKvrExport(source, KvrSliceBytes(store, range), out, control);
    }

    std::string source;
    CCaptureStore store;
    JobControl control;
};

bool SameMessage(const CCCPacket& a, const CCCPacket& b)
{
    return a.channel == b.channel && a.orderedSet == b.orderedSet && a.crcGood == b.crcGood &&
           a.msgByteCount == b.msgByteCount && a.msgBytes == b.msgBytes && a.edgeCount == b.edgeCount &&
           a.bitCount == b.bitCount && a.preambleLength == b.preambleLength;
}

TEST_F(KvrTest, TheSliceCoversTheRecordsOfTheRangeAndWhatTheirDecodingNeeds)
{
    // All traffic is on CC1, so the packets at either end of the range are
    // the ones that set the bounds.
    for (const auto& [from, to] : {std::pair<size_t, size_t>{20, 60}, {7, 8}, {33, 90}}) {
        const ExportRange range{PacketTime(from), PacketTime(to)};
        const std::optional<ByteSpan> slice = KvrSliceBytes(store, range);
        ASSERT_TRUE(slice);
        const CVbusInfo* s = store.SampleAtTime(range.start);
        const CCCPacket* p = store.PacketAt(from);
        const CVbusInfo* s2 = store.SampleAtTime(range.end);
        const CCCPacket* p2 = store.PacketAt(to);
        // The sample and packet blocks at the start, and further back to where
        // the line is timed and to a sample early enough to keep p.
        EXPECT_LE(slice->first, std::min<uint64_t>({s->fileOffset, p->firstBlockOffset, p->resumeBlockOffset}));
        size_t firstSample = 0;
        while (store.SampleAt(firstSample)->fileOffset < slice->first)
            ++firstSample;
        EXPECT_LE(store.SampleAt(firstSample)->relTimeUs + EdgeStream::MaxRetimingShiftUs(p->tickDivisor), p->relTimeUs);
        // The sample and packet blocks at the end, and on to the block that ends p2.
        EXPECT_EQ(slice->last, std::max<uint64_t>({s2->fileOffset + 63, p2->lastByteOffset, p2->closeBlockOffset + 63}));
        EXPECT_EQ(slice->first % 64, 0u);
        EXPECT_EQ((slice->last + 1) % 64, 0u);
    }
}

TEST_F(KvrTest, TheOutputIsAByteExactSliceOfTheRecordFile)
{
    const ExportRange range{PacketTime(20), PacketTime(60)};
    const std::string out = PathOf("slice.kvr");
    ASSERT_EQ(Export(range, out), JobResult::kSuccess);
    const ByteSpan slice = *KvrSliceBytes(store, range);
    const std::vector<uint8_t> all = ReadAll(source);
    const std::vector<uint8_t> expected(all.begin() + std::ptrdiff_t(slice.first),
                                        all.begin() + std::ptrdiff_t(slice.last + 1));
    EXPECT_EQ(ReadAll(out), expected);
    EXPECT_EQ(control.Progress(), 100);
}

TEST_F(KvrTest, TheSliceReloadsToTheSamplesAndPacketsOfItsRange)
{
    const ExportRange range{PacketTime(20), PacketTime(60)};
    const std::string out = PathOf("slice.kvr");
    ASSERT_EQ(Export(range, out), JobResult::kSuccess);
    const ByteSpan slice = *KvrSliceBytes(store, range);

    CCaptureStore reloaded;
    ASSERT_TRUE(reloaded.Load(out));

    // Exactly the samples of the slice's blocks, times counted from the first of them.
    std::vector<const CVbusInfo*> samples;
    for (size_t i = 0; i < store.SampleCount(); ++i) {
        const CVbusInfo* s = store.SampleAt(i);
        if (s->fileOffset >= slice.first && s->fileOffset <= slice.last)
            samples.push_back(s);
    }
    ASSERT_EQ(reloaded.SampleCount(), samples.size());
    EXPECT_LE(samples.front()->relTimeUs, uint64_t(range.start));
    EXPECT_GE(samples.back()->relTimeUs + 1000, uint64_t(range.end));
    const uint64_t shift = samples.front()->relTimeUs;
    for (size_t i = 0; i < samples.size(); ++i) {
        const CVbusInfo& a = *reloaded.SampleAt(i);
        const CVbusInfo& b = *samples[i];
        EXPECT_EQ(a.relTimeUs + shift, b.relTimeUs);
        EXPECT_EQ(a.fileOffset + slice.first, b.fileOffset);
        EXPECT_EQ(a.vbusMv, b.vbusMv);
        EXPECT_EQ(a.vbusMa, b.vbusMa);
        EXPECT_EQ(a.cc1Mv, b.cc1Mv);
        EXPECT_EQ(a.cc2Mv, b.cc2Mv);
    }

}

TEST_F(KvrTest, EveryPacketOfTheRangeComesBackWhole)
{
    // Whatever packet the range starts at, the slice reaches back to where its
    // line is timed. Around the range the slice may hold the packets next to
    // it, whole, and at either end one cut short; nothing else. Times are
    // counted again from the slice's own anchor and move by less than two
    // turns of the edge counter.
    const int64_t twoCounterTurnsUs = 2 * 256 * store.PacketAt(0)->tickDivisor / 48;
    const std::string out = PathOf("slice.kvr");
    for (size_t from = 1; from <= 60; ++from) {
        const size_t to = from + 25;
        ASSERT_EQ(Export({PacketTime(from), PacketTime(to)}, out), JobResult::kSuccess);
        CCaptureStore reloaded;
        ASSERT_TRUE(reloaded.Load(out));
        size_t r = 0;
        while (r < reloaded.PacketCount() && !SameMessage(*reloaded.PacketAt(r), *store.PacketAt(from)))
            ++r;
        ASSERT_LT(r, reloaded.PacketCount()) << "from " << from;
        ASSERT_LE(r, from) << "from " << from;
        for (size_t k = 0; k < r; ++k) {
            const CCCPacket& a = *reloaded.PacketAt(k);
            const CCCPacket& b = *store.PacketAt(from - r + k);
            EXPECT_TRUE(SameMessage(a, b) || (k == 0 && a.edgeCount < b.edgeCount)) << "from " << from;
        }
        const uint64_t shift = store.PacketAt(from)->relTimeUs - reloaded.PacketAt(r)->relTimeUs;
        ASSERT_GT(reloaded.PacketCount(), r + to - from) << "from " << from;
        for (size_t i = from; i <= to; ++i, ++r) {
            const CCCPacket& a = *reloaded.PacketAt(r);
            const CCCPacket& b = *store.PacketAt(i);
            EXPECT_TRUE(SameMessage(a, b)) << "from " << from << " packet " << i;
            EXPECT_NEAR(double(a.relTimeUs + shift), double(b.relTimeUs), double(twoCounterTurnsUs))
                << "from " << from << " packet " << i;
        }
        for (size_t i = to + 1; r < reloaded.PacketCount(); ++i, ++r) {
            const CCCPacket& a = *reloaded.PacketAt(r);
            const CCCPacket& b = *store.PacketAt(i);
            EXPECT_TRUE(SameMessage(a, b) || (r + 1 == reloaded.PacketCount() && a.edgeCount < b.edgeCount))
                << "from " << from;
        }
    }
}

TEST_F(KvrTest, ARangeFromBeforeTheFirstSampleStartsAtByteZero)
{
    const std::vector<MarkerChoice> markers = BuildMarkerList(store, GraphMarkers{-1000, PacketTime(10)});
    const ExportRange range{-1000, PacketTime(10)};
    const std::optional<ByteSpan> slice = KvrSliceBytes(store, range);
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->first, 0u);
    const std::string out = PathOf("head.kvr");
    ASSERT_EQ(Export(range, out), JobResult::kSuccess);
    const std::vector<uint8_t> bytes = ReadAll(out);
    const std::vector<uint8_t> all = ReadAll(source);
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 128, all.begin()));  // header and calibration
    CCaptureStore reloaded;
    ASSERT_TRUE(reloaded.Load(out));
    EXPECT_EQ(reloaded.SampleAt(0)->relTimeUs, 0u);
    ASSERT_GE(reloaded.PacketCount(), 11u);
    EXPECT_TRUE(SameMessage(*reloaded.PacketAt(10), *store.PacketAt(10)));
    EXPECT_EQ(reloaded.PacketAt(10)->relTimeUs, store.PacketAt(10)->relTimeUs);
}

TEST_F(KvrTest, ARangeBeforeEveryRecordWritesAnEmptyFile)
{
    const ExportRange range{-5000, -1000};
    EXPECT_FALSE(KvrSliceBytes(store, range));
    const std::string out = PathOf("none.kvr");
    ASSERT_EQ(Export(range, out), JobResult::kSuccess);
    EXPECT_TRUE(ReadAll(out).empty());
}

TEST_F(KvrTest, TheRecordFileItselfIsNeverTheOutput)
{
    const std::vector<uint8_t> before = ReadAll(source);
    EXPECT_EQ(Export({PacketTime(1), PacketTime(5)}, source), JobResult::kOutputIsInput);
    EXPECT_EQ(ReadAll(source), before);
}

TEST_F(KvrTest, MissingFilesFail)
{
    const ExportRange range{PacketTime(1), PacketTime(5)};
    EXPECT_EQ(Export(range, PathOf("no/such/folder.kvr")), JobResult::kCannotCreateOutput);
    EXPECT_EQ(WriteKvrExport(PathOf("gone.kvr"), KvrSliceBytes(store, range), PathOf("o.kvr"), control),
              JobResult::kCannotOpenInput);
}

TEST_F(KvrTest, ARecordFileShorterThanTheSliceFails)
{
    const ExportRange range{PacketTime(1), PacketTime(50)};
    const std::optional<ByteSpan> slice = KvrSliceBytes(store, range);
    std::vector<uint8_t> bytes = ReadAll(source);
    bytes.resize(slice->last - 64);
    WriteBytes(source, bytes);
    EXPECT_EQ(WriteKvrExport(source, slice, PathOf("o.kvr"), control), JobResult::kCopyIncomplete);
}

struct LongKvrTest : test::ExportTest {};

TEST_F(LongKvrTest, AnAbortStopsAfterTheChunkAndLeavesThePartialFile)
{
    const std::string source = WriteCapture("long.kvr", test::kTrafficScenario, 10000000);
    CCaptureStore store;
    ASSERT_TRUE(store.Load(source));
    const std::optional<ByteSpan> slice = KvrSliceBytes(store, *[&] {
        const CaptureBounds b = *CaptureBoundsOf(store);
        return std::optional<ExportRange>(ExportRange{b.start, b.end});
    }());
    ASSERT_TRUE(slice);
    ASSERT_GT(slice->Size(), 2u * 1048576);

    JobControl control;
    control.RequestAbort();
    const std::string out = PathOf("partial.kvr");
    EXPECT_EQ(WriteKvrExport(source, slice, out, control), JobResult::kAborted);
    EXPECT_EQ(ReadAll(out).size(), 1048576u);
    EXPECT_EQ(control.Progress(), int32_t(1048576 * 100 / slice->Size()));
}

}  // namespace
}  // namespace kovaro
