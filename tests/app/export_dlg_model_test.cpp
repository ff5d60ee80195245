/*
 * Drives the export dialog's model directly and checks what the dialog would offer, refuse and
 * report. A test normally writes a capture to disk, loads it into the fixture's store and only
 * then builds the model, because the constructor takes its default file name, items and packet
 * bounds from that store. Edits made straight to the model's fields are followed by Update(),
 * which adjusts them and returns the control states. Start() hands the export to a worker, and the
 * outcome is read after WaitForCompletion() or Close(). Several tests then compare the written
 * file with the store or the original record file.
 */
#include <gtest/gtest.h>

#include "app/export_dlg_model.h"
#include "dialog_job_wait.h"
#include "capture/capture_store.h"
#include "export/kvr_export.h"
#include "tests/export/export_test_dir.h"

namespace kovaro {
namespace {

// An attach with no traffic: the capture holds supply samples but no packets, as the test that
// loads it asserts first.
constexpr const char* kSupplyOnly = "0ms attach\n";

// GoogleTest builds a new fixture for each test, so the store is empty until Load() runs.
struct ExportDlgModelTest : test::ExportTest {
    // The default duration is 60 ms. A failed ASSERT in here leaves only this helper, not the
    // calling test, so a caller that depends on the contents should check them itself.
    void Load(const char* scenario, uint64_t durationUs = 60000)
    {
        recordPath = WriteCapture("cap.kvr", scenario, durationUs);
        ASSERT_TRUE(store.Load(recordPath));
    }

    // Kept so that tests can compare an export with the source bytes or aim an export at the
    // source.
    std::string recordPath;
    CCaptureStore store;
};

TEST_F(ExportDlgModelTest, OpensOnTheWholeCaptureWithTheDefaultName)
{
    Load(test::kTenPackets);
    ASSERT_EQ(store.PacketCount(), 10u);
    ExportDlgModel model(store, std::nullopt, false);
    EXPECT_EQ(model.fileName, PathOf("cap_export.csv"));
    EXPECT_EQ(model.from.mode, BoundMode::kCaptureEdge);
    EXPECT_EQ(model.to.mode, BoundMode::kCaptureEdge);
    EXPECT_EQ(model.from.number, 0u);
    // Packet numbers start at 0, so ten packets end at number 9.
    EXPECT_EQ(model.to.number, 9u);
    EXPECT_EQ(model.items, ExportItems::kPdMessages);
    EXPECT_EQ(model.type, ExportType::kCsv);
    EXPECT_TRUE(model.visibleColumnsOnly);
    EXPECT_EQ(model.supply, kAllSupplyChecked);
    // The range is optional; it must be present before the lines below dereference it.
    ASSERT_TRUE(model.Validation().range);
    EXPECT_EQ(model.Validation().range->start, CaptureBoundsOf(store)->start);
    EXPECT_EQ(model.Validation().range->end, CaptureBoundsOf(store)->end);

    // The whole state is compared, so a flag not set here must keep its default. Supply options
    // are among them, because PD messages are the preselected items.
    ExportControlState expected;
    expected.captureEdgeRadios = expected.markerRadios = expected.packetNumberRadios = true;
    expected.itemsPdMessages = expected.itemsSupply = expected.itemsBoth = true;
    expected.typeRadios = expected.visibleColumnsOnly = true;
    expected.file = expected.exportButton = true;
    EXPECT_EQ(model.Controls(), expected);

    // An earlier export keeps its file: the next name is numbered.
    WriteBytes(PathOf("cap_export.csv"), {});
    // The name is picked during construction, so a new model is needed to see the numbered one. An
    // empty file is enough to count as taken.
    EXPECT_EQ(ExportDlgModel(store, std::nullopt, false).fileName, PathOf("cap_export (1).csv"));
    // The third argument marks an automatic export, which preselects both kinds of items.
    EXPECT_EQ(ExportDlgModel(store, std::nullopt, true).items, ExportItems::kBoth);
}

TEST_F(ExportDlgModelTest, TheTypeAndItemsDecideWhichOptionsAreOffered)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, std::nullopt, false);
    struct Case {
        ExportType type;
        ExportItems items;
        bool visibleOnly, supply, itemRadios;
    };
    // For CSV, the column option follows the PD messages and the supply options follow the supply
    // values, so kBoth turns on both. For KVR neither applies and the item radios are off,
    // whatever items are set.
    for (const Case& c : {Case{ExportType::kCsv, ExportItems::kPdMessages, true, false, true},
                          Case{ExportType::kCsv, ExportItems::kSupply, false, true, true},
                          Case{ExportType::kCsv, ExportItems::kBoth, true, true, true},
                          Case{ExportType::kKvr, ExportItems::kBoth, false, false, false},
                          Case{ExportType::kKvr, ExportItems::kSupply, false, false, false}}) {
        // One model serves all rows, so each row sets both type and items to leave nothing over
        // from the row before.
        model.SetType(c.type);
        model.SetItems(c.items);
        const ExportControlState s = model.Update();
        // Identifies the failing row in the output as type times ten plus items.
        SCOPED_TRACE(int(c.type) * 10 + int(c.items));
        EXPECT_EQ(s.visibleColumnsOnly, c.visibleOnly);
        EXPECT_EQ(s.supplyOptions, c.supply);
        EXPECT_EQ(s.itemsPdMessages, c.itemRadios);
        EXPECT_EQ(s.itemsSupply, c.itemRadios);
        EXPECT_EQ(s.itemsBoth, c.itemRadios);
        EXPECT_TRUE(s.typeRadios);
        EXPECT_TRUE(s.exportButton);
    }

    // Each end's edit and list follow its own mode.
    model.from.mode = BoundMode::kPacketNumber;
    model.to.mode = BoundMode::kMarker;
    ExportControlState s = model.Update();
    EXPECT_TRUE(s.fromNumber);
    EXPECT_FALSE(s.fromMarkers);
    EXPECT_FALSE(s.toNumber);
    EXPECT_TRUE(s.toMarkers);
    EXPECT_FALSE(s.exportButton);  // no marker to end at
    model.fileName.clear();
    // Returning the end to the capture edge makes the range valid again, so the empty file name
    // alone keeps the button off.
    model.to.mode = BoundMode::kCaptureEdge;
    EXPECT_FALSE(model.Update().exportButton);
}

TEST_F(ExportDlgModelTest, ChangingTheTypeFixesTheExtension)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, std::nullopt, false);
    model.fileName = "/x/out.csv";
    model.SetType(ExportType::kKvr);
    EXPECT_EQ(model.fileName, "/x/out.kvr");
    model.SetType(ExportType::kCsv);
    EXPECT_EQ(model.fileName, "/x/out.csv");
    // Only the extension of the other export type is swapped. An unrelated one such as .txt counts
    // as part of the name, and .kvr is appended.
    model.fileName = "/x/out.txt";
    model.SetType(ExportType::kKvr);
    EXPECT_EQ(model.fileName, "/x/out.txt.kvr");
    // Changing the items leaves the name alone.
    model.SetItems(ExportItems::kBoth);
    EXPECT_EQ(model.fileName, "/x/out.txt.kvr");
}

TEST_F(ExportDlgModelTest, ACaptureWithoutPacketsOffersOnlyTheSupplyValues)
{
    Load(kSupplyOnly);
    ASSERT_EQ(store.PacketCount(), 0u);
    ASSERT_GT(store.SampleCount(), 0u);
    ExportDlgModel model(store, std::nullopt, false);
    // The usual preselection, PD messages, is impossible without packets, so the model falls back
    // to the supply values.
    EXPECT_EQ(model.items, ExportItems::kSupply);
    const ExportControlState s = model.Controls();
    EXPECT_FALSE(s.packetNumberRadios);
    EXPECT_FALSE(s.itemsPdMessages);
    EXPECT_FALSE(s.itemsBoth);
    EXPECT_TRUE(s.itemsSupply);
    EXPECT_FALSE(s.visibleColumnsOnly);
    EXPECT_TRUE(s.supplyOptions);
    EXPECT_TRUE(s.exportButton);
    // Set past the disabled radio: with packets kBoth would offer the column option, but here
    // there are no columns to filter.
    model.SetItems(ExportItems::kBoth);
    EXPECT_FALSE(model.Update().visibleColumnsOnly);
}

TEST_F(ExportDlgModelTest, AnEmptyCaptureCannotBeExported)
{
    // Load() is deliberately not called, so the capture edges have no samples to stand on and
    // Start() must refuse without launching a worker.
    ExportDlgModel model(store, std::nullopt, false);
    EXPECT_FALSE(model.Controls().exportButton);
    EXPECT_EQ(model.Validation().problem, RangeProblem::kFromNeedsSamples);
    EXPECT_FALSE(model.Start(DefaultColumnInfo, false));
    EXPECT_FALSE(model.Running());
}

TEST_F(ExportDlgModelTest, AToNumberPastTheLastPacketIsPulledBack)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, std::nullopt, false);
    model.to.mode = BoundMode::kPacketNumber;
    // Update() writes the corrected number back into the field: 99999 becomes 9, the last of ten
    // packets.
    model.to.number = 99999;
    EXPECT_TRUE(model.Update().exportButton);
    EXPECT_EQ(model.to.number, 9u);
    model.from.mode = BoundMode::kPacketNumber;
    // The start is treated differently from the end: 10 is one past the last packet and is
    // reported as a problem instead of being pulled back.
    model.from.number = 10;
    EXPECT_FALSE(model.Update().exportButton);
    EXPECT_EQ(model.Validation().problem, RangeProblem::kFromNumberPastEnd);
}

TEST_F(ExportDlgModelTest, MarkersAreOfferedByTimeAndAReversedRangeCannotStart)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, GraphMarkers{2000, 5000}, false);
    ASSERT_EQ(model.Markers().size(), 2u);
    // rfind with position 0 tests for a prefix, which leaves the text after the bracket open.
    EXPECT_EQ(model.MarkerTexts()[0].rfind("Marker O (", 0), 0u);
    EXPECT_EQ(model.MarkerTexts()[1].rfind("Marker X (", 0), 0u);
    // The markers preselect a full range, the earlier one as start and the later one as end, even
    // while both modes are still at the capture edge.
    EXPECT_EQ(model.from.marker, std::optional<size_t>(0));
    EXPECT_EQ(model.to.marker, std::optional<size_t>(1));
    model.from.mode = model.to.mode = BoundMode::kMarker;
    EXPECT_TRUE(model.Update().exportButton);
    model.from.marker = 1;  // X at 5 s
    model.to.marker = 0;    // O at 2 s
    EXPECT_FALSE(model.Update().exportButton);
    EXPECT_EQ(model.Validation().problem, RangeProblem::kStartAfterEnd);
}

TEST_F(ExportDlgModelTest, ACsvExportRunsOnTheWorkerAndEndsWithTheCompletedMessage)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, std::nullopt, false);
    model.SetItems(ExportItems::kBoth);
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    EXPECT_TRUE(model.Running());
    EXPECT_EQ(model.StatusText(), "Exporting... 0%");
    // While the worker runs, abort is the only control left on.
    ExportControlState running;
    running.abort = true;
    EXPECT_EQ(model.Controls(), running);
    // A second start is refused while the first export is still running.
    EXPECT_FALSE(model.Start(DefaultColumnInfo, false));

    // The checks on the running state have to come before this wait, since afterwards the model is
    // idle again.
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message, "Export Completed.");
    EXPECT_EQ(done->statusText, "Export Completed.");
    EXPECT_TRUE(done->closeDialog);
    EXPECT_EQ(model.LastResult(), JobResult::kSuccess);
    EXPECT_FALSE(model.Running());
    EXPECT_TRUE(model.Controls().exportButton);

    const std::string text = ReadText(model.fileName);
    EXPECT_EQ(text.rfind("\"Timestamp[us]\",\"VBUS Voltage[V]\"", 0), 0u);
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
    // One header line, then one line per packet and one per supply sample.
    EXPECT_EQ(lines, 1 + store.PacketCount() + store.SampleCount());
}

TEST_F(ExportDlgModelTest, AKvrExportOfAPacketRangeIsTheSliceOfTheRecordFile)
{
    Load(test::kTenPackets);
    ExportDlgModel model(store, std::nullopt, false);
    model.SetType(ExportType::kKvr);
    model.from.mode = model.to.mode = BoundMode::kPacketNumber;
    model.from.number = 2;
    model.to.number = 5;
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    ASSERT_TRUE(test::WaitForCompletion(model));
    ASSERT_EQ(model.LastResult(), JobResult::kSuccess);
    // The default name began as cap_export.csv; SetType() changed its extension.
    EXPECT_EQ(model.fileName, PathOf("cap_export.kvr"));

    // The expected bytes are cut from the record file itself, so the export must be an unaltered
    // copy of that stretch.
    const ByteSpan slice = *KvrSliceBytes(store, *model.Validation().range);
    const std::vector<uint8_t> all = ReadAll(recordPath);
    const std::vector<uint8_t> out = ReadAll(model.fileName);
    // slice.last is inclusive, hence the + 1 for the end iterator: first 64 and last 127 would
    // give 64 bytes.
    EXPECT_EQ(out, std::vector<uint8_t>(all.begin() + std::ptrdiff_t(slice.first),
                                        all.begin() + std::ptrdiff_t(slice.last + 1)));
}

TEST_F(ExportDlgModelTest, AnAbortKeepsThePartialFileAndTheDialogOpen)
{
    // A capture of 5 s gives the worker enough to write that the abort should reach it before it
    // is done; a finished export would report kSuccess instead.
    Load(test::kTrafficScenario, 5000000);
    ExportDlgModel model(store, std::nullopt, false);
    model.SetItems(ExportItems::kBoth);
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    model.Abort();
    // Abort() is followed by the usual wait, and the completion carries the aborted message.
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    EXPECT_EQ(model.LastResult(), JobResult::kAborted);
    EXPECT_EQ(done->message, "Export Aborted.");
    EXPECT_EQ(done->statusText, "");
    EXPECT_FALSE(done->closeDialog);
    EXPECT_TRUE(std::filesystem::exists(model.fileName));
    EXPECT_TRUE(model.Controls().exportButton);
}

TEST_F(ExportDlgModelTest, ClosingWhileRunningStopsTheWorkerFirst)
{
    Load(test::kTrafficScenario, 5000000);
    ExportDlgModel model(store, std::nullopt, false);
    model.SetItems(ExportItems::kBoth);
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    model.Close();
    // No wait is needed here: once Close() returns, the worker has stopped and the result is set.
    EXPECT_FALSE(model.Running());
    EXPECT_EQ(model.LastResult(), JobResult::kAborted);
    // Nothing is left to deliver after Close(), so a later tick reports no completion.
    EXPECT_FALSE(model.Tick());
}

TEST_F(ExportDlgModelTest, FailuresSayAbortedAndAnAutomaticExportClosesWithoutAWord)
{
    Load(test::kTenPackets);
    for (bool automatic : {false, true}) {
        ExportDlgModel model(store, std::nullopt, automatic);
        // The folder does not exist. Start() still accepts the name, and the failure comes back as
        // the job's result.
        model.fileName = PathOf("missing/out.csv");
        ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
        const auto done = test::WaitForCompletion(model);
        ASSERT_TRUE(done);
        EXPECT_EQ(model.LastResult(), JobResult::kCannotCreateOutput);
        EXPECT_EQ(done->message, automatic ? "" : "Export Aborted.");
        EXPECT_EQ(done->closeDialog, automatic);
    }
    // Success is just as silent in automatic mode: no message, and the dialog closes.
    ExportDlgModel model(store, std::nullopt, true);
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message, "");
    EXPECT_TRUE(done->closeDialog);
    EXPECT_EQ(model.LastResult(), JobResult::kSuccess);
}

TEST_F(ExportDlgModelTest, TheRecordFileItselfIsNeverOverwritten)
{
    Load(test::kTenPackets);
    const std::vector<uint8_t> before = ReadAll(recordPath);
    ExportDlgModel model(store, std::nullopt, false);
    model.SetType(ExportType::kKvr);
    // Set after SetType(), which may rewrite the name's extension.
    model.fileName = recordPath;
    ASSERT_TRUE(model.Start(DefaultColumnInfo, false));
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    // Start() accepts this path too; the job recognises its own input and ends, leaving the record
    // file's bytes as they were.
    EXPECT_EQ(model.LastResult(), JobResult::kOutputIsInput);
    EXPECT_EQ(done->message, "Export Aborted.");
    EXPECT_EQ(ReadAll(recordPath), before);
}

}  // namespace
}  // namespace kovaro
