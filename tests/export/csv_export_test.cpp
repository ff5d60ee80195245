#include <gtest/gtest.h>

#include <algorithm>

#include "capture/capture_store.h"
#include "capture/text_format.h"
#include "csv_reader.h"
#include "export/csv_export.h"
#include "export/marker_choice.h"
#include "export_test_dir.h"
#include "pd/column_table.h"
#include "pd/column_text.h"
#include "pd/packet_texts.h"

namespace kovaro {
namespace {

using Lines = std::vector<std::vector<std::string>>;

const std::vector<std::string> kSupplyHeaders = {"VBUS Voltage[V]", "VBUS Current[A]", "VBUS Wattage[W]",
                                                 "CC1 Voltage[V]",  "CC1 Current[A]",  "CC2 Voltage[V]",
                                                 "CC2 Current[A]"};

struct CsvTest : test::ExportTest {
    void SetUp() override
    {
        test::ExportTest::SetUp();
        ASSERT_TRUE(store.Load(WriteCapture("traffic.kvr", test::kTrafficScenario, 200000)));
        ASSERT_GT(store.PacketCount(), 100u);
        ASSERT_GT(store.SampleCount(), 100u);
    }

    ExportRange WholeCapture() const
    {
        const CaptureBounds b = *CaptureBoundsOf(store);
        return {b.start, b.end};
    }

    // Runs the export on this thread and reads the file back.
    Lines Export(const CsvExportOptions& options, const ExportRange& range, JobResult expected = JobResult::kSuccess)
    {
        const std::string out = PathOf("out.csv");
        const CsvExportJob job = PrepareCsvExport(store, range, options, out);
        EXPECT_EQ(RunCsvExport(job, control), expected);
        text = ReadText(out);
        const test::CsvRead read = test::ReadCsv(text);
        EXPECT_EQ(read.error, "");
        return read.lines;
    }

    int64_t PacketTime(size_t i) const { return store.DisplayTime(store.PacketAt(i)->relTimeUs); }

    CCaptureStore store;
    JobControl control;
    std::string text;
};

TEST_F(CsvTest, AllColumnsGiveOneFieldPerColumnOnEveryPacketLine)
{
    CsvExportOptions options;
    options.items = ExportItems::kPdMessages;
    options.visibleColumnsOnly = false;
    options.supply = {};
    const Lines lines = Export(options, WholeCapture());
    ASSERT_EQ(lines.size(), store.PacketCount() + 1);

    std::vector<std::string> expected{"Timestamp[us]"};
    for (int id = 0; id < kColumnCount; ++id) {
        // The two byte dumps share a display position by default; the lower id takes it.
        if (id == 4 || id == 5 || id == 28 || id == 29 || id == 30 || id == 31 || id == 37 || id == 36)
            continue;
        expected.emplace_back(ColumnShortTitle(id));
    }
    // The header follows the display positions, not the ids.
    std::vector<std::string> header = lines[0];
    EXPECT_EQ(header[0], "Timestamp[us]");
    EXPECT_EQ(header[1], "#");
    EXPECT_EQ(header.size(), expected.size());
    std::sort(header.begin(), header.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(header, expected);
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), lines[0].size()) << "line " << i;

    options.columns[kColMessageBytesAscii].order = 35;
    const Lines moved = Export(options, WholeCapture());
    EXPECT_EQ(moved[0].size(), lines[0].size() + 1);
    EXPECT_EQ(moved[0][moved[0].size() - 2], "Message Bytes (ASCII)");
}

TEST_F(CsvTest, VisibleColumnsFollowTheColumnTable)
{
    CsvExportOptions options;
    const Lines lines = Export(options, WholeCapture());
    std::vector<std::string> expected{"Timestamp[us]"};
    expected.insert(expected.end(), kSupplyHeaders.begin(), kSupplyHeaders.end());
    for (const char* title : {"#", "Timestamp", "CH", "OS", "Power", "Data", "Cable Plug", "Type", "Mes ID", "Description"})
        expected.emplace_back(title);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], expected);

    options.columns[kColDescription].shown = 0;
    options.columns[kColCrc].shown = 1;
    const Lines changed = Export(options, WholeCapture());
    EXPECT_EQ(changed[0].back(), "CRC");
    EXPECT_EQ(std::count(changed[0].begin(), changed[0].end(), "Description"), 0);
}

TEST_F(CsvTest, PacketLinesCarryTimeCheckedSupplyAndTheListsRow)
{
    CsvExportOptions options;
    const Lines lines = Export(options, WholeCapture());
    ASSERT_EQ(lines.size(), store.PacketCount() + 1);
    IdleTimeClock idle;
    for (size_t i = 0; i < store.PacketCount(); ++i) {
        CCCPacket& p = *store.PacketAt(i);
        std::string expected = "\"" + Format("%lld", static_cast<long long>(PacketTime(i))) + "\"";
        for (ColumnId c : {kColVbusVoltage, kColVbusCurrent, kColVbusWattage, kColCc1Voltage, kColCc1Current,
                           kColCc2Voltage, kColCc2Current})
            expected += ",\"" + ColumnText(p, c, false) + "\"";
        expected += CsvRow(p, true, false, idle.Next(p)) + "\r\n";
        const size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << expected;
    }
    EXPECT_EQ(lines[1][8], "0");  // "#"
    EXPECT_EQ(lines[1][9], TimeText(PacketTime(0)));
}

TEST_F(CsvTest, SampleLinesUseTheExportFormats)
{
    CsvExportOptions options;
    options.items = ExportItems::kSupply;
    const Lines lines = Export(options, WholeCapture());
    ASSERT_EQ(lines.size(), store.SampleCount() + 1);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Timestamp[us]", "VBUS Voltage[V]", "VBUS Current[A]",
                                                  "VBUS Wattage[W]", "CC1 Voltage[V]", "CC1 Current[A]",
                                                  "CC2 Voltage[V]", "CC2 Current[A]"}));
    for (size_t i = 0; i < store.SampleCount(); ++i) {
        const CVbusInfo& s = *store.SampleAt(i);
        const std::vector<std::string> expected{
            Format("%lld", static_cast<long long>(store.DisplayTime(s.relTimeUs))),
            Format("%2.2f", double(float(s.vbusMv) / 1000.0f)),
            Format("%1.3f", double(float(s.vbusMa) / 1000.0f)),
            Format("%.3f", double(float(s.vbusMa) * float(s.vbusMv) / 1000.0f / 1000.0f)),
            Format("%1.2f", double(float(s.cc1Mv) / 1000.0f)),
            Format("%1.3f", double(float(s.cc1Ma) / 1000.0f)),
            Format("%1.2f", double(float(s.cc2Mv) / 1000.0f)),
            Format("%1.3f", double(float(s.cc2Ma) / 1000.0f))};
        ASSERT_EQ(lines[i + 1], expected) << "sample " << i;
    }
    EXPECT_EQ(control.Progress(), 100);
}

TEST_F(CsvTest, ReversedCurrentFlipsCurrentsAndWattage)
{
    CsvExportOptions options;
    options.items = ExportItems::kSupply;
    const Lines normal = Export(options, WholeCapture());
    options.reverseCurrent = true;
    const Lines reversed = Export(options, WholeCapture());
    ASSERT_EQ(normal.size(), reversed.size());
    bool sawCurrent = false;
    for (size_t i = 1; i < normal.size(); ++i) {
        const CVbusInfo& s = *store.SampleAt(i - 1);
        EXPECT_EQ(reversed[i][1], normal[i][1]);
        EXPECT_EQ(reversed[i][2], Format("%1.3f", double(float(-s.vbusMa) / 1000.0f)));
        EXPECT_EQ(reversed[i][3], Format("%.3f", double(float(-s.vbusMa) * float(s.vbusMv) / 1e6f)));
        sawCurrent = sawCurrent || s.vbusMa != 0;
    }
    EXPECT_TRUE(sawCurrent);
}

TEST_F(CsvTest, OnlyCheckedSupplyOptionsAppearInHeaderOrder)
{
    CsvExportOptions options;
    options.items = ExportItems::kSupply;
    options.supply = {};
    options.supply[kSupplyCc2Current] = true;
    options.supply[kSupplyVbusWattage] = true;
    const Lines lines = Export(options, WholeCapture());
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Timestamp[us]", "VBUS Wattage[W]", "CC2 Current[A]"}));
    EXPECT_EQ(lines[1].size(), 3u);
}

TEST_F(CsvTest, BothMergesByTimeAndSampleLinesAreShorter)
{
    CsvExportOptions options;
    options.items = ExportItems::kBoth;
    const Lines lines = Export(options, WholeCapture());
    ASSERT_EQ(lines.size(), store.PacketCount() + store.SampleCount() + 1);
    int64_t previous = INT64_MIN;
    size_t shortLines = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const int64_t t = std::stoll(lines[i][0]);
        EXPECT_GE(t, previous);
        previous = t;
        shortLines += lines[i].size() == 8 ? 1 : 0;
        EXPECT_TRUE(lines[i].size() == 8 || lines[i].size() == lines[0].size());
    }
    EXPECT_EQ(shortLines, store.SampleCount());
    EXPECT_EQ(control.Progress(), 100);
}

TEST_F(CsvTest, AtEqualTimesThePacketComesFirst)
{
    // Move a packet onto the time of the sample before it; the order of the
    // packets stays as it was.
    const size_t k = store.PacketCount() / 2;
    CCCPacket& packet = *store.PacketAt(k);
    size_t sampleIndex = 0;
    const CVbusInfo* sample = store.SampleAtTime(PacketTime(k), &sampleIndex);
    ASSERT_TRUE(sample);
    ASSERT_GE(sample->relTimeUs, store.PacketAt(k - 1)->relTimeUs);
    packet.relTimeUs = sample->relTimeUs;

    CsvExportOptions options;
    options.items = ExportItems::kBoth;
    const int64_t t = store.DisplayTime(sample->relTimeUs);
    const Lines lines = Export(options, {t, t});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].size(), lines[0].size());  // the packet
    EXPECT_EQ(lines[1][8], std::to_string(k));
    EXPECT_EQ(lines[2].size(), 8u);  // then the sample
    EXPECT_EQ(lines[2][0], std::to_string(t));
}

TEST_F(CsvTest, TheRangeIncludesBothEnds)
{
    CsvExportOptions options;
    const Lines lines = Export(options, {PacketTime(3), PacketTime(9)});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1][8], "3");
    EXPECT_EQ(lines[7][8], "9");
}

TEST_F(CsvTest, IdleTimesCountFromTheFirstPacketAlsoForALaterRange)
{
    CsvExportOptions options;
    options.columns[kColIdleTime].shown = 1;
    options.supply = {};
    const Lines lines = Export(options, {PacketTime(5), PacketTime(5)});
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0][2], "Idle Time");
    IdleTimeClock idle;
    int64_t idle5 = 0;
    for (size_t i = 0; i <= 5; ++i)
        idle5 = idle.Next(*store.PacketAt(i));
    EXPECT_EQ(lines[1][2], TimeText(idle5));
}

TEST_F(CsvTest, PdMessagesOnlyLeavesTheProgressAtZero)
{
    CsvExportOptions options;
    Export(options, WholeCapture());
    EXPECT_EQ(control.Progress(), 0);
}

TEST_F(CsvTest, AnAbortKeepsTheLinesWrittenSoFar)
{
    control.RequestAbort();
    CsvExportOptions options;
    const Lines lines = Export(options, WholeCapture(), JobResult::kAborted);
    ASSERT_EQ(lines.size(), 1u);  // the header only
    EXPECT_EQ(lines[0][0], "Timestamp[us]");
}

TEST_F(CsvTest, AFileThatCannotBeCreatedFails)
{
    const CsvExportJob job = PrepareCsvExport(store, WholeCapture(), {}, PathOf("missing/out.csv"));
    EXPECT_EQ(RunCsvExport(job, control), JobResult::kCannotCreateOutput);
}

TEST_F(CsvTest, PacketsWithoutASnapshotTakeTheSampleBeforeThemBeforeTheWorkerStarts)
{
    const size_t k = store.PacketCount() / 3;
    CCCPacket& packet = *store.PacketAt(k);
    packet.hasVbusInfo = false;
    packet.vbusMv = 0;
    const CVbusInfo* sample = store.SampleAtTime(PacketTime(k));
    ASSERT_TRUE(sample);
    ASSERT_NE(sample->vbusMv, 0);
    PrepareCsvExport(store, {PacketTime(k), PacketTime(k)}, CsvExportOptions{}, PathOf("x.csv"));
    EXPECT_TRUE(packet.hasVbusInfo);
    EXPECT_EQ(packet.vbusMv, sample->vbusMv);
}

TEST(CsvDefaults, ItemsFollowThePackets)
{
    CCaptureStore empty;
    EXPECT_EQ(DefaultExportItems(empty), ExportItems::kSupply);
    EXPECT_EQ(DefaultExportItems(empty, true), ExportItems::kSupply);
}

}  // namespace
}  // namespace kovaro
