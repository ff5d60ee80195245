#include <gtest/gtest.h>

#include "capture/capture_store.h"
#include "export/export_range.h"
#include "export/marker_choice.h"
#include "export_test_dir.h"
#include "pd/packet_texts.h"

namespace kovaro {
namespace {

struct RangeTest : test::ExportTest {
    void SetUp() override
    {
        test::ExportTest::SetUp();
        ASSERT_TRUE(store.Load(WriteCapture("ten.kvr", test::kTenPackets, 60000)));
        ASSERT_EQ(store.PacketCount(), 10u);
        ASSERT_GT(store.SampleCount(), 50u);
    }
    int64_t PacketTime(size_t i) const { return store.DisplayTime(store.PacketAt(i)->relTimeUs); }

    CCaptureStore store;
};

TEST_F(RangeTest, CaptureBoundsSpanSamplesAndPackets)
{
    const std::optional<CaptureBounds> bounds = CaptureBoundsOf(store);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->start, 0);  // the first sample
    EXPECT_EQ(bounds->end, store.DisplayTime(store.SampleAt(store.SampleCount() - 1)->relTimeUs));

    store.SetTimeOrigin(PacketTime(3), false);
    EXPECT_EQ(CaptureBoundsOf(store)->start, -int64_t(store.PacketAt(3)->relTimeUs));
}

TEST_F(RangeTest, WholeCaptureByDefault)
{
    const RangeValidation v = ValidateRange(store, {}, RangeBound{}, RangeBound{});
    ASSERT_TRUE(v.range);
    EXPECT_EQ(v.range->start, CaptureBoundsOf(store)->start);
    EXPECT_EQ(v.range->end, CaptureBoundsOf(store)->end);
}

TEST_F(RangeTest, PacketNumbersTakeThePacketsDisplayTimes)
{
    store.SetTimeOrigin(1000, false);
    const RangeValidation v =
        ValidateRange(store, {}, {BoundMode::kPacketNumber, 2, {}}, {BoundMode::kPacketNumber, 7, {}});
    ASSERT_TRUE(v.range);
    EXPECT_EQ(v.range->start, PacketTime(2));
    EXPECT_EQ(v.range->end, PacketTime(7));
    EXPECT_EQ(v.toNumber, 7u);
}

TEST_F(RangeTest, AToNumberPastTheLastPacketBecomesTheLastPacket)
{
    const RangeValidation v =
        ValidateRange(store, {}, {BoundMode::kPacketNumber, 0, {}}, {BoundMode::kPacketNumber, 99999, {}});
    ASSERT_TRUE(v.range);
    EXPECT_EQ(v.toNumber, 9u);
    EXPECT_EQ(v.range->end, PacketTime(9));
}

TEST_F(RangeTest, AFromNumberPastTheLastPacketIsInvalid)
{
    const RangeValidation v = ValidateRange(store, {}, {BoundMode::kPacketNumber, 10, {}}, RangeBound{});
    EXPECT_FALSE(v.range);
    EXPECT_EQ(v.problem, RangeProblem::kFromNumberPastEnd);
}

TEST_F(RangeTest, MarkersBoundTheRangeInEitherOrderOnlyWhenStartIsNotAfterEnd)
{
    const std::vector<MarkerChoice> markers = BuildMarkerList(store, GraphMarkers{2000000, 5000000});
    ASSERT_EQ(markers.size(), 2u);
    const size_t o = *FindMarkerChoice(markers, MarkerKind::kO);
    const size_t x = *FindMarkerChoice(markers, MarkerKind::kX);

    const RangeValidation forward = ValidateRange(store, markers, {BoundMode::kMarker, 0, o}, {BoundMode::kMarker, 0, x});
    ASSERT_TRUE(forward.range);
    EXPECT_EQ(*forward.range, (ExportRange{2000000, 5000000}));

    const RangeValidation backward = ValidateRange(store, markers, {BoundMode::kMarker, 0, x}, {BoundMode::kMarker, 0, o});
    EXPECT_FALSE(backward.range);
    EXPECT_EQ(backward.problem, RangeProblem::kStartAfterEnd);

    const RangeValidation same = ValidateRange(store, markers, {BoundMode::kMarker, 0, o}, {BoundMode::kMarker, 0, o});
    EXPECT_TRUE(same.range);
}

TEST_F(RangeTest, AMarkerBoundNeedsASelectedEntry)
{
    EXPECT_EQ(ValidateRange(store, {}, {BoundMode::kMarker, 0, {}}, RangeBound{}).problem, RangeProblem::kFromNoMarker);
    EXPECT_EQ(ValidateRange(store, {}, RangeBound{}, {BoundMode::kMarker, 0, 0}).problem, RangeProblem::kToNoMarker);
}

TEST_F(RangeTest, AnEmptyCaptureHasNoBoundsAndNoRange)
{
    CCaptureStore empty;
    ASSERT_TRUE(empty.Load(WriteCapture("empty.kvr", "0ms attach\n", 0)));
    ASSERT_EQ(empty.SampleCount() + empty.PacketCount(), 0u);
    EXPECT_FALSE(CaptureBoundsOf(empty));
    EXPECT_EQ(ValidateRange(empty, {}, RangeBound{}, RangeBound{}).problem, RangeProblem::kFromNeedsSamples);
    EXPECT_EQ(ValidateRange(empty, {}, {BoundMode::kPacketNumber, 0, {}}, RangeBound{}).problem,
              RangeProblem::kFromNeedsPackets);
    const std::vector<MarkerChoice> markers{{MarkerKind::kO, 0}};
    EXPECT_EQ(ValidateRange(empty, markers, {BoundMode::kMarker, 0, 0}, RangeBound{}).problem,
              RangeProblem::kToNeedsSamples);
    EXPECT_EQ(ValidateRange(empty, markers, {BoundMode::kMarker, 0, 0}, {BoundMode::kPacketNumber, 0, {}}).problem,
              RangeProblem::kToNeedsPackets);
}

TEST_F(RangeTest, MarkerListIsSortedByTimeWithNewEntriesBeforeEqualOnes)
{
    store.markerAPacket = store.PacketAt(6);
    store.markerBPacket = store.PacketAt(2);
    const std::vector<MarkerChoice> list = BuildMarkerList(store, GraphMarkers{PacketTime(6), -5});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (MarkerChoice{MarkerKind::kX, -5}));
    EXPECT_EQ(list[1], (MarkerChoice{MarkerKind::kB, PacketTime(2)}));
    EXPECT_EQ(list[2], (MarkerChoice{MarkerKind::kO, PacketTime(6)}));  // O came after A at the same time
    EXPECT_EQ(list[3], (MarkerChoice{MarkerKind::kA, PacketTime(6)}));
}

TEST_F(RangeTest, WithoutAGraphOnlyTheListMarkersAreOffered)
{
    EXPECT_TRUE(BuildMarkerList(store, std::nullopt).empty());
    store.markerBPacket = store.PacketAt(4);
    const std::vector<MarkerChoice> list = BuildMarkerList(store, std::nullopt);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, MarkerKind::kB);
    EXPECT_FALSE(FindMarkerChoice(list, MarkerKind::kA));
}

TEST(MarkerChoice, TextNamesTheKindAndTheTime)
{
    EXPECT_EQ(MarkerChoiceText({MarkerKind::kA, 1500000}), "Marker A (" + TimeText(1500000) + ")");
    EXPECT_EQ(MarkerChoiceText({MarkerKind::kX, -20}), "Marker X (" + TimeText(-20) + ")");
}

TEST(MarkerChoice, TheListHoldsAtMostFiveEntries)
{
    std::vector<MarkerChoice> list;
    for (int i = 0; i < 7; ++i)
        InsertMarkerChoice(list, {MarkerKind::kO, 10 - i});
    ASSERT_EQ(list.size(), kMaxMarkerChoices);
    EXPECT_EQ(list.front().time, 6);
    EXPECT_EQ(list.back().time, 10);
}

}  // namespace
}  // namespace kovaro
