#include "views/log_list_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "capture_fixture.h"
#include "pd/message_types.h"
#include "pd/packet_texts.h"
#include "views/row_contrast.h"
#include "views/row_copy.h"

namespace kovaro {
namespace {

class RecordingHost : public LogViewHost {
public:
    void ScrollTo(int row) override { scrolled.push_back(row); }
    void ShowSelection(int row) override { shown.push_back(row); }
    void RepaintRow(int row) override { repainted.push_back(row); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::vector<int> scrolled, shown, repainted;
    std::vector<std::string> messages;
};

class RecordingStatus : public StatusSink {
public:
    void ShowStatus(const std::string& text) override { texts.push_back(text); }
    void ShowMessage(const std::string&) override {}
    std::vector<std::string> texts;
};

class LogListModelTest : public testing::CaptureTest {
protected:
    void Build(std::string_view scenario = "vdm")
    {
        Open(scenario);
        model_.SetHost(&host_);
        model_.AddSelectionListener([this](CCCPacket* p) { notified_.push_back(p); });
        model_.RebuildList();
    }

    int64_t DisplayTime(int row) const { return PacketDisplayTime(*model_.RowPacket(row)); }

    ColumnTable columns_ = DefaultColumnInfo;
    bool reverse_ = false;
    LogListModel model_{doc_, columns_, reverse_};
    RecordingHost host_;
    std::vector<CCCPacket*> notified_;
};

TEST_F(LogListModelTest, RowsFollowTheDefaultColumns)
{
    Build();
    const std::vector<ColumnId> expected = {kColNumber,    kColTimestamp, kColChannel,   kColOrderedSet,
                                            kColPowerRole, kColDataRole,  kColCablePlug, kColMessageType,
                                            kColMessageId, kColDescription};
    ASSERT_EQ(model_.ListColumnCount(), int(expected.size()));
    for (int i = 0; i < model_.ListColumnCount(); ++i) {
        EXPECT_EQ(model_.ListColumnId(i), expected[size_t(i)]);
        EXPECT_EQ(model_.ColumnMap()[expected[size_t(i)]], i);
    }
    EXPECT_EQ(model_.ColumnMap()[kColIdleTime], -1);
    EXPECT_EQ(model_.RowCount(), int(doc_.Store().PacketCount()));
    EXPECT_EQ(model_.processedCount(), model_.RowCount());
    EXPECT_EQ(model_.CellText(0, 0), "0");
    EXPECT_EQ(model_.CellText(0, 7), "Source_Capabilities");
    EXPECT_EQ(model_.CellText(2, 7), "Request");
    EXPECT_EQ(model_.CellText(model_.RowCount(), 0), "");
    EXPECT_EQ(sizeof(LogRow), 16u);
}

TEST_F(LogListModelTest, NothingIsBuiltBeforeTheFirstRebuild)
{
    Open("spr");
    model_.AppendNewRows();
    EXPECT_FALSE(model_.initialised());
    EXPECT_EQ(model_.RowCount(), 0);
    EXPECT_EQ(model_.processedCount(), 0);
}

TEST_F(LogListModelTest, EveryColumnHiddenGivesNoRows)
{
    for (ColumnInfo& c : columns_)
        c.shown = 0;
    Build();
    EXPECT_EQ(model_.ListColumnCount(), 0);
    EXPECT_EQ(model_.RowCount(), 0);
    EXPECT_EQ(model_.processedCount(), int(doc_.Store().PacketCount()));
}

TEST_F(LogListModelTest, SharedOrderShowsTheLowerColumnOnly)
{
    columns_[kColMessageBytesHex].shown = 1;
    columns_[kColMessageBytesAscii].shown = 1;
    columns_[kColIdleTime] = {1, 120, 999};
    Build();
    EXPECT_GE(model_.ColumnMap()[kColMessageBytesHex], 0);
    EXPECT_EQ(model_.ColumnMap()[kColMessageBytesAscii], -1);
    EXPECT_EQ(model_.ColumnMap()[kColIdleTime], -1);
}

TEST_F(LogListModelTest, IdleTimesMeasureFromTheEndOfThePreviousCapturedPacket)
{
    Build();
    ASSERT_GE(model_.RowCount(), 3);
    EXPECT_EQ(model_.Row(0).idleTimeUs, DisplayTime(0));
    for (int row = 1; row < model_.RowCount(); ++row) {
        const CCCPacket& previous = *model_.RowPacket(row - 1);
        EXPECT_EQ(model_.Row(row).idleTimeUs, DisplayTime(row) - DisplayTime(row - 1) - PacketLengthUs(previous));
    }
}

TEST_F(LogListModelTest, HiddenPacketStillMovesThePreviousEnd)
{
    Open("vdm");
    model_.SetDisplayFilter([](const CCCPacket& p, int64_t) { return p.index == 1; });
    model_.RebuildList();
    ASSERT_EQ(model_.RowCount(), int(doc_.Store().PacketCount()) - 1);
    EXPECT_EQ(model_.RowPacket(1)->index, 2);
    const CCCPacket& hidden = *doc_.Store().PacketAt(1);
    EXPECT_EQ(model_.Row(1).idleTimeUs, DisplayTime(1) - PacketDisplayTime(hidden) - PacketLengthUs(hidden));
    EXPECT_EQ(model_.processedCount(), int(doc_.Store().PacketCount()));
}

TEST_F(LogListModelTest, OriginAtALaterPacketMakesTheFirstIdleTimeNegative)
{
    Build();
    model_.SetContextRow(3);
    ASSERT_TRUE(model_.RunCommand(kCmdOriginCurrentPosition));
    EXPECT_EQ(doc_.Store().TimeOrigin(), int64_t(model_.RowPacket(3)->relTimeUs));
    EXPECT_EQ(DisplayTime(3), 0);
    EXPECT_LT(model_.Row(0).idleTimeUs, 0);
    EXPECT_EQ(model_.Row(0).idleTimeUs, DisplayTime(0));
    EXPECT_EQ(model_.CellText(3, 1), TimeText(0));
    EXPECT_TRUE(doc_.markersChanged);
    EXPECT_TRUE(doc_.modified);
    // The rebuilt list scrolls to the row of the command.
    ASSERT_GE(host_.scrolled.size(), 3u);
    EXPECT_EQ((std::vector<int>(host_.scrolled.end() - 3, host_.scrolled.end())), (std::vector<int>{3, 4, 2}));

    host_.scrolled.clear();
    model_.SetContextRow(-1);
    ASSERT_TRUE(model_.CommandEnabled(kCmdOriginAbsolute));
    EXPECT_FALSE(model_.CommandEnabled(kCmdOriginCurrentPosition));
    ASSERT_TRUE(model_.RunCommand(kCmdOriginAbsolute));
    EXPECT_EQ(doc_.Store().TimeOrigin(), 0);
    EXPECT_EQ(model_.Row(0).idleTimeUs, DisplayTime(0));
    EXPECT_TRUE(host_.scrolled.empty());
}

TEST_F(LogListModelTest, OriginChangeKeepsTheSelectedPacket)
{
    Build();
    model_.Select(5);
    CCCPacket* selected = model_.SelectedPacket();
    model_.SetContextRow(2);
    model_.RunCommand(kCmdOriginCurrentPosition);
    EXPECT_EQ(model_.SelectedPacket(), selected);
    EXPECT_EQ(notified_.back(), selected);
}

TEST(CutLongText, KeepsBothEndsOfLongTexts)
{
    EXPECT_EQ(CutLongText(std::string(260, 'a')), std::string(260, 'a'));
    std::string text = std::string(120, 'h') + std::string(60, 'm') + std::string(120, 't');
    EXPECT_EQ(CutLongText(text), std::string(120, 'h') + "..." + std::string(120, 't'));
    // Characters, not bytes: 261 two-byte characters are cut whole.
    std::string wide;
    for (int i = 0; i < 261; ++i)
        wide += "\xC3\xA9";
    const std::string cut = CutLongText(wide);
    EXPECT_EQ(cut.size(), 240u * 2 + 3);
    EXPECT_EQ(cut.substr(240, 3), "...");
}

TEST(FitText, CutsFromTheEndUntilTheRestAndDotsFit)
{
    const auto measure = [](std::string_view s) { return int(s.size()) * 10; };
    EXPECT_EQ(FitText("abcd", 52, 12, measure).text, "abcd");
    EXPECT_FALSE(FitText("abcd", 52, 12, measure).shortened);
    const FittedText fitted = FitText("abcdefgh", 72, 12, measure);
    EXPECT_TRUE(fitted.shortened);
    EXPECT_EQ(fitted.text, "abc...");
    EXPECT_EQ(FitText("abcdefgh", 10, 4, measure).text, "a...");
    EXPECT_EQ(FitText("", 0, 4, measure).text, "...");
}

TEST_F(LogListModelTest, FirstClickOnTheLeftmostHeaderSortsAscending)
{
    Build();
    EXPECT_EQ(model_.sortColumn(), -1);  // nothing sorted yet
    model_.SortByListColumn(0);
    EXPECT_EQ(model_.sortColumn(), 0);
    EXPECT_FALSE(model_.sortDescending());
    EXPECT_EQ(model_.RowPacket(0)->index, 0);
    model_.SortByListColumn(0);
    EXPECT_TRUE(model_.sortDescending());
    for (int row = 1; row < model_.RowCount(); ++row)
        EXPECT_GT(model_.RowPacket(row - 1)->index, model_.RowPacket(row)->index);
}

TEST_F(LogListModelTest, TimestampHeaderTogglesAscendingDescendingAscending)
{
    Build();
    auto sortedByTime = [this](bool descending) {
        for (int row = 1; row < model_.RowCount(); ++row) {
            const uint64_t a = model_.RowPacket(row - 1)->relTimeUs, b = model_.RowPacket(row)->relTimeUs;
            if (descending ? a < b : a > b)
                return false;
        }
        return true;
    };
    model_.SortByListColumn(1);
    EXPECT_FALSE(model_.sortDescending());
    EXPECT_TRUE(sortedByTime(false));
    model_.SortByListColumn(1);
    EXPECT_TRUE(model_.sortDescending());
    EXPECT_TRUE(sortedByTime(true));
    EXPECT_FALSE(sortedByTime(false));
    model_.SortByListColumn(1);
    EXPECT_FALSE(model_.sortDescending());
    EXPECT_TRUE(sortedByTime(false));
}

TEST_F(LogListModelTest, TextColumnsSortByOrdinalTextAndKeepTheSelection)
{
    Build();
    model_.Select(4);
    CCCPacket* selected = model_.SelectedPacket();
    model_.SortByListColumn(7);  // "Type"
    for (int row = 1; row < model_.RowCount(); ++row)
        EXPECT_LE(model_.CellText(row - 1, 7), model_.CellText(row, 7));
    EXPECT_EQ(model_.SelectedPacket(), selected);
    EXPECT_EQ(model_.FindRowByIndex(selected->index), model_.selectedRow());
    EXPECT_EQ(host_.shown.front(), -1);
    EXPECT_EQ(host_.shown.back(), model_.selectedRow());
    for (int row = 0; row < model_.RowCount(); ++row)
        EXPECT_EQ(model_.FindRowByIndex(model_.RowPacket(row)->index), row);
    EXPECT_EQ(model_.FindRowByIndex(100000), -1);
    EXPECT_EQ(model_.FindRowByIndex(-1), -1);
}

// A capture that grows: the first part of a record file, then the rest.
class GrowingCaptureTest : public LogListModelTest {
protected:
    void OpenFirstPart(size_t keepPackets)
    {
        const auto full = dir_ / "full.kvr";
        ASSERT_TRUE(testing::SimulateCapture(full, "vdm"));
        CKvDoc probe;
        ASSERT_TRUE(probe.OpenDocument(full.string()));
        ASSERT_GT(probe.Store().PacketCount(), keepPackets + 2);
        std::ifstream in(full, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        // Cut behind the last block of the packet after the kept ones.
        const uint64_t cut = (probe.Store().PacketAt(keepPackets)->lastByteOffset / 64 + 1) * 64;
        part_ = dir_ / "part.kvr";
        std::ofstream(part_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), long(cut));
        cut_ = cut;
        ASSERT_TRUE(doc_.OpenDocument(part_.string()));
        model_.SetHost(&host_);
        model_.RebuildList();
    }
    void AppendRest()
    {
        std::ofstream(part_, std::ios::binary | std::ios::app)
            .write(reinterpret_cast<const char*>(bytes_.data() + cut_), long(bytes_.size() - cut_));
        doc_.Store().DecodeNew();
    }

    std::vector<uint8_t> bytes_;
    std::filesystem::path part_;
    size_t cut_ = 0;
};

TEST_F(GrowingCaptureTest, PacketsArrivingAfterASortGoToTheBottom)
{
    OpenFirstPart(6);
    const int before = model_.RowCount();
    ASSERT_GT(before, 3);
    model_.SortByListColumn(0);
    model_.SortByListColumn(0);  // descending by number
    AppendRest();
    model_.AppendNewRows();
    ASSERT_GT(model_.RowCount(), before);
    EXPECT_EQ(model_.RowPacket(0)->index, before - 1);
    EXPECT_EQ(model_.RowPacket(before - 1)->index, 0);
    EXPECT_EQ(model_.RowPacket(before)->index, before);  // out of sort order, at the end
    EXPECT_EQ(model_.FindRowByIndex(before), before);
    EXPECT_EQ(model_.FindRowByIndex(0), before - 1);
}

TEST_F(GrowingCaptureTest, AutoScrollFollowsNewRowsOnlyWhileRecording)
{
    OpenFirstPart(6);
    host_.scrolled.clear();
    model_.OnDocumentUpdate(false, true);
    EXPECT_TRUE(host_.scrolled.empty());
    model_.OnDocumentUpdate(true, true);
    const int last = model_.RowCount() - 1;
    EXPECT_EQ(host_.scrolled, (std::vector<int>{last, last - 1}));
    host_.scrolled.clear();
    model_.OnDocumentUpdate(true, true);  // no new rows: no scroll
    EXPECT_TRUE(host_.scrolled.empty());
    AppendRest();
    model_.OnDocumentUpdate(true, false);  // auto scroll off
    EXPECT_TRUE(host_.scrolled.empty());
    EXPECT_EQ(model_.processedCount(), int(doc_.Store().PacketCount()));
}

TEST_F(LogListModelTest, RemovedOldPacketsStartTheRowsOver)
{
    Build();
    model_.Select(2);
    notified_.clear();
    doc_.Store().removedOld = true;
    model_.SetContextRow(1);
    model_.AppendNewRows();
    EXPECT_FALSE(doc_.Store().removedOld);
    // The same pass builds every row again, measuring idle times from 0.
    EXPECT_EQ(model_.RowCount(), int(doc_.Store().PacketCount()));
    EXPECT_EQ(model_.processedCount(), model_.RowCount());
    EXPECT_EQ(model_.selectedRow(), -1);
    EXPECT_EQ(model_.contextRow(), -1);
    EXPECT_EQ(notified_, (std::vector<CCCPacket*>{nullptr}));
    EXPECT_EQ(model_.Row(0).idleTimeUs, DisplayTime(0));
}

TEST_F(LogListModelTest, BuildingShowsItsProgressWhileReadingAFile)
{
    Open("vdm");
    RecordingStatus status;
    model_.SetStatusSink(&status);
    model_.RebuildList();
    ASSERT_FALSE(status.texts.empty());
    EXPECT_EQ(status.texts.back(), "Building PD Messages... 100%");
    const size_t n = doc_.Store().PacketCount();
    EXPECT_EQ(status.texts.front(), "Building PD Messages... " + std::to_string(100 / n) + "%");

    status.texts.clear();
    model_.OnDeleteContents();
    model_.AppendNewRows(true);  // recording: no progress texts
    EXPECT_TRUE(status.texts.empty());
}

TEST_F(LogListModelTest, MarkerCommandsFollowTheContextRow)
{
    Build();
    EXPECT_FALSE(model_.CommandEnabled(kCmdSetMarker));
    EXPECT_FALSE(model_.CommandEnabled(kCmdClearAllMarkers));
    EXPECT_FALSE(model_.RunCommand(kCmdClearMarker));
    EXPECT_FALSE(model_.CommandEnabled(kCmdColumnSettings));  // the frame's command
    model_.SetContextRow(2);
    EXPECT_TRUE(model_.CommandEnabled(kCmdSetMarker));
    EXPECT_FALSE(model_.CommandEnabled(kCmdClearMarker));
    ASSERT_TRUE(model_.RunCommand(kCmdSetMarker));
    EXPECT_TRUE(model_.RowPacket(2)->marked);
    EXPECT_TRUE(doc_.markersChanged);
    EXPECT_TRUE(doc_.modified);
    EXPECT_EQ(host_.repainted.back(), 2);
    EXPECT_FALSE(model_.CommandEnabled(kCmdSetMarker));
    EXPECT_TRUE(model_.CommandEnabled(kCmdClearMarker));
    EXPECT_TRUE(model_.CommandEnabled(kCmdClearAllMarkers));
    ASSERT_TRUE(model_.RunCommand(kCmdClearMarker));
    EXPECT_FALSE(model_.RowPacket(2)->marked);

    model_.SetContextRow(model_.RowCount());  // empty space
    EXPECT_EQ(model_.contextRow(), -1);
    EXPECT_FALSE(model_.CommandEnabled(kCmdSetMarkerA));
}

TEST_F(LogListModelTest, ClearAllMarkersClearsOnlyPacketsWithRows)
{
    Open("vdm");
    model_.SetDisplayFilter([](const CCCPacket& p, int64_t) { return p.index == 3; });
    model_.RebuildList();
    doc_.Store().PacketAt(3)->marked = true;
    doc_.Store().PacketAt(5)->marked = true;
    model_.SetContextRow(0);
    ASSERT_TRUE(model_.RunCommand(kCmdClearAllMarkers));
    EXPECT_TRUE(doc_.Store().PacketAt(3)->marked);
    EXPECT_FALSE(doc_.Store().PacketAt(5)->marked);
}

TEST_F(LogListModelTest, MarkersAAndBSetAndClear)
{
    Build();
    model_.SetContextRow(3);
    ASSERT_TRUE(model_.RunCommand(kCmdSetMarkerA));
    EXPECT_EQ(doc_.Store().markerAPacket, model_.RowPacket(3));
    EXPECT_EQ(model_.markerARow(), 3);
    model_.SetContextRow(5);
    ASSERT_TRUE(model_.RunCommand(kCmdSetMarkerA));
    EXPECT_EQ(model_.markerARow(), 5);
    EXPECT_EQ(host_.repainted, (std::vector<int>{3, 3, 5}));  // the new row, then the old and the new
    ASSERT_TRUE(model_.RunCommand(kCmdSetMarkerB));
    EXPECT_EQ(doc_.Store().markerBPacket, model_.RowPacket(5));
    EXPECT_EQ(model_.RowBackground(5), kRowMarkerA);  // A comes first
    ASSERT_TRUE(model_.RunCommand(kCmdClearMarkerA));
    EXPECT_EQ(doc_.Store().markerAPacket, nullptr);
    EXPECT_EQ(model_.markerARow(), -1);
    EXPECT_FALSE(model_.CommandEnabled(kCmdClearMarkerA));
    EXPECT_EQ(model_.RowBackground(5), kRowMarkerB);
    EXPECT_TRUE(model_.CommandEnabled(kCmdClearMarkerB));

    // The marker rows follow their packets through a sort.
    model_.SortByListColumn(0);
    EXPECT_EQ(model_.RowPacket(model_.markerBRow()), doc_.Store().markerBPacket);
    ASSERT_TRUE(model_.RunCommand(kCmdClearMarkerB));
    EXPECT_EQ(doc_.Store().markerBPacket, nullptr);
}

TEST_F(LogListModelTest, RowColoursFollowTheFirstRuleThatApplies)
{
    Build();
    EXPECT_EQ(model_.RowBackground(0), kRowEven);
    EXPECT_EQ(model_.RowBackground(1), kRowOdd);
    CCCPacket& p = *model_.RowPacket(4);
    p.marked = true;
    EXPECT_EQ(model_.RowBackground(4), kRowMarked);
    p.crcGood = false;
    EXPECT_EQ(model_.RowBackground(4), kRowError);
    p.crcGood = true;
    p.avgUiUs = 3.8f;
    EXPECT_EQ(model_.RowBackground(4), kRowError);
    p.avgUiUs = 3.3f;
    p.preambleFound = false;
    EXPECT_EQ(model_.RowBackground(4), kRowError);
    p.preambleFound = true;
    p.edgeCount = 0;  // without edges nothing counts as an error
    p.crcGood = false;
    EXPECT_EQ(model_.RowBackground(4), kRowMarked);
    model_.Select(4);
    EXPECT_EQ(model_.RowBackground(4), kRowSelected);
    EXPECT_EQ(model_.RowTextColour(4), kTextSenderSide[p.senderSide - 1]);  // the side decides last
    p.senderSide = 0;
    EXPECT_EQ(model_.RowTextColour(4), kTextNoEdges);
}

TEST_F(LogListModelTest, OnlyARecoveredPacketsDescriptionToolTipSaysItWasRecovered)
{
    Build();
    const int description = 9;
    ASSERT_EQ(model_.ListColumnId(description), kColDescription);
    EXPECT_EQ(model_.CellToolTipNote(4, description), "");
    CCCPacket& p = *model_.RowPacket(4);
    p.recovered = true;
    p.repairedCount = 3;
    EXPECT_EQ(model_.CellToolTipNote(4, description), "Recovered from damaged pulses (3 pulses repaired)");
    EXPECT_EQ(model_.CellToolTipNote(4, description), RecoveredText(p));
    for (int column = 0; column < description; ++column)
        EXPECT_EQ(model_.CellToolTipNote(4, column), "") << column;
    EXPECT_EQ(model_.CellToolTipNote(3, description), "");
    EXPECT_EQ(model_.CellToolTipNote(model_.RowCount(), description), "");
    EXPECT_EQ(model_.CellToolTipNote(4, description + 1), "");
}

TEST_F(LogListModelTest, DecodedDistortedPacketCarriesTheRecoveredNote)
{
    Build(R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C duty=35%
+200us SOP Accept from=src
)");
    ASSERT_EQ(model_.RowCount(), 2);
    const int description = 9;
    const CCCPacket& distorted = *model_.RowPacket(0);
    ASSERT_TRUE(distorted.recovered);
    ASSERT_GT(distorted.repairedCount, 0);
    EXPECT_EQ(model_.CellToolTipNote(0, description),
              "Recovered from damaged pulses (" + std::to_string(distorted.repairedCount) + " pulses repaired)");
    EXPECT_EQ(model_.CellToolTipNote(1, description), "");
}

TEST_F(LogListModelTest, ResetRowsAreYellowUnlessAMarkerComesFirst)
{
    Build("reset");
    int resetRow = -1;
    for (int row = 0; row < model_.RowCount() && resetRow < 0; ++row)
        if (IsResetMessage(*model_.RowPacket(row)) && model_.RowPacket(row)->crcGood)
            resetRow = row;
    ASSERT_GE(resetRow, 0);
    EXPECT_EQ(model_.RowBackground(resetRow), kRowReset);
    model_.SetContextRow(resetRow);
    model_.RunCommand(kCmdSetMarkerA);
    EXPECT_EQ(model_.RowBackground(resetRow), kRowMarkerA);
}

TEST(ReadableTextColour, KeepsColoursOfEnoughContrastAndElseTakesBlackOrWhite)
{
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({100, 100, 255}, {100, 100, 255}), 1.0, 1e-9);
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    const struct {
        Rgb text, background, drawn;
    } cases[] = {
        {kTextSenderSide[1], kRowError, black},     // teal on red
        {kTextSenderSide[2], kRowError, black},     // olive on red
        {kTextSenderSide[0], kRowError, black},
        {kTextSenderSide[1], kRowMarkerB, black},   // teal on pink
        {kTextSenderSide[2], kRowSelected, black},  // olive on the selection
        {kTextSenderSide[0], kRowSelected, black},
        {kTextSenderSide[2], kRowMarkerA, black},
        {kTextSenderSide[0], kRowOdd, kTextSenderSide[0]},  // the usual rows keep their colours
        {kTextSenderSide[1], kRowEven, kTextSenderSide[1]},
        {kTextSenderSide[2], kRowMarked, kTextSenderSide[2]},
        {kTextNoEdges, kRowReset, kTextNoEdges},
        {kTextSenderSide[0], kRowMarkerA, kTextSenderSide[0]},
        {{40, 40, 40}, {0, 0, 60}, white},  // dark on dark turns white
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTextColour(c.text, c.background), c.drawn)
            << int(c.text.r) << "," << int(c.text.g) << "," << int(c.text.b) << " on " << int(c.background.r) << ","
            << int(c.background.g) << "," << int(c.background.b);
}

TEST_F(LogListModelTest, DrawnTextColourIsReadableOnTheRowsBackground)
{
    Build();
    CCCPacket& p = *model_.RowPacket(3);
    p.senderSide = 2;
    const Rgb normal{0, 0, 0};
    EXPECT_EQ(model_.RowDrawnTextColour(3, normal), kTextSenderSide[1]);
    p.crcGood = false;  // an error row: red
    EXPECT_EQ(model_.RowBackground(3), kRowError);
    EXPECT_EQ(model_.RowDrawnTextColour(3, normal), (Rgb{0, 0, 0}));
    p.senderSide = 0;  // the list's own colour stands, also when it is white
    EXPECT_EQ(model_.RowDrawnTextColour(3, Rgb{255, 255, 255}), (Rgb{255, 255, 255}));
}

TEST_F(LogListModelTest, CopiesRowsAsCsvAndTabbedLinesOfTheShownColumns)
{
    Build();
    // The list columns as the header shows them, "Timestamp" dragged first.
    const std::vector<int> shown = {1, 0, 2};
    const LogListModel::CopiedRows copied = model_.CopyRows({2, 0}, shown);
    auto fields = [this](int row) {
        return std::vector<std::string>{model_.CellText(row, 1), model_.CellText(row, 0), model_.CellText(row, 2)};
    };
    std::string csv, tabs;
    for (int row : {0, 2}) {  // in list order, whatever order they were picked in
        const auto f = fields(row);
        csv += "\"" + f[0] + "\",\"" + f[1] + "\",\"" + f[2] + "\"\n";
        tabs += f[0] + "\t" + f[1] + "\t" + f[2] + "\n";
    }
    EXPECT_EQ(copied.csv, csv);
    EXPECT_EQ(copied.tabs, tabs);
    EXPECT_TRUE(model_.CopyRows({}, shown).csv.empty());
    EXPECT_TRUE(model_.CopyRows({-1, 999}, shown).csv.empty());
}

TEST(CopiedFields, QuotesAndSeparatorsInsideTextsStayFields)
{
    EXPECT_EQ(CsvField("a \"b\", c"), "\"a \"\"b\"\", c\"");
    EXPECT_EQ(TabField("a\tb\nc"), "a b c");
}

TEST_F(LogListModelTest, TextColourBySenderSide)
{
    Build();
    CCCPacket& p = *model_.RowPacket(0);
    const struct {
        uint32_t side;
        std::optional<Rgb> colour;
    } cases[] = {{0, std::nullopt}, {1, Rgb{0, 0, 255}}, {2, Rgb{0, 100, 100}}, {3, Rgb{100, 100, 0}}, {9, {}}};
    for (const auto& c : cases) {
        p.senderSide = c.side;
        EXPECT_EQ(model_.RowTextColour(0), c.colour) << c.side;
    }
}

TEST_F(LogListModelTest, SelectionNotifiesOnlyOnChange)
{
    Build();
    model_.Select(3);
    model_.Select(3);
    model_.Select(7);
    model_.Select(-5);
    EXPECT_EQ(notified_, (std::vector<CCCPacket*>{model_.RowPacket(3), model_.RowPacket(7), nullptr}));
    EXPECT_EQ(host_.repainted, (std::vector<int>{3, 7}));
}

TEST_F(LogListModelTest, EnsureRowVisibleGivesTheRowNeighboursOnBothSides)
{
    Build();
    const int last = model_.RowCount() - 1;
    model_.EnsureRowVisible(0);
    model_.EnsureRowVisible(5);
    model_.EnsureRowVisible(last);
    model_.EnsureRowVisible(last + 1);
    EXPECT_EQ(host_.scrolled, (std::vector<int>{0, 1, 5, 6, 4, last, last - 1}));
}

TEST_F(LogListModelTest, FindStepsWithoutWrapping)
{
    Build();
    std::vector<int32_t> examined;
    model_.SetFindMatcher([&](CCCPacket& p, int64_t) {
        examined.push_back(p.index);
        return p.index == 0 || p.index == 6 ? int(kColMessageType) : -1;
    });
    model_.FindStep(true);  // from no selection: starts at row 1
    EXPECT_EQ(model_.selectedRow(), 6);
    EXPECT_EQ(examined.front(), 1);
    EXPECT_EQ(host_.scrolled, (std::vector<int>{6, 7, 5}));
    model_.FindStep(true);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Message Not Found."});
    EXPECT_EQ(model_.selectedRow(), 6);
    model_.FindStep(false);
    EXPECT_EQ(model_.selectedRow(), 0);
    EXPECT_EQ(model_.FindMatchColumn(0), kColMessageType);
    EXPECT_EQ(model_.FindMatchColumn(1), -1);

    model_.Select(-1);
    host_.messages.clear();
    model_.FindStep(false);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Message Not Found."});
    EXPECT_EQ(model_.selectedRow(), -1);
}

TEST_F(LogListModelTest, SaveColumnStateTakesTheLiveColumns)
{
    Build();
    std::vector<LogListModel::LiveColumn> live;
    for (int i = 0; i < model_.ListColumnCount(); ++i)
        live.push_back({100 + i, model_.ListColumnCount() - 1 - i});
    ColumnTable saved = DefaultColumnInfo;
    saved[kColIdleTime].width = 77;
    model_.SaveColumnState(saved, live);
    EXPECT_EQ(saved[kColNumber], (ColumnInfo{1, 100, 9}));
    EXPECT_EQ(saved[kColDescription], (ColumnInfo{1, 109, 0}));
    EXPECT_EQ(saved[kColIdleTime], (ColumnInfo{0, 77, 1}));
}

TEST_F(LogListModelTest, DeleteContentsEmptiesTheList)
{
    Build();
    model_.Select(2);
    model_.SetContextRow(1);
    model_.RunCommand(kCmdSetMarkerA);
    model_.OnDeleteContents();
    EXPECT_EQ(model_.RowCount(), 0);
    EXPECT_EQ(model_.selectedRow(), -1);
    EXPECT_EQ(model_.markerARow(), -1);
    EXPECT_EQ(model_.processedCount(), 0);
    EXPECT_EQ(notified_.back(), nullptr);
}

TEST_F(LogListModelTest, RebuildTakesTheCurrentDirectionAndKeepsTheSelection)
{
    Build();
    model_.Select(4);
    CCCPacket* selected = model_.SelectedPacket();
    reverse_ = true;
    columns_[kColDescription].shown = 0;
    model_.RebuildList();
    EXPECT_TRUE(model_.reverseCurrent());
    EXPECT_EQ(model_.ColumnMap()[kColDescription], -1);
    EXPECT_EQ(model_.SelectedPacket(), selected);
    EXPECT_EQ(notified_.back(), selected);
}

}  // namespace
}  // namespace kovaro
