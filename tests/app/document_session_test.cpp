#include "app/document_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/command_table.h"
#include "app/frame_layout.h"
#include "app/settings_store.h"
#include "interop/sigrok_session_writer.h"
#include "capture_fixture.h"
#include "views/log_list_model.h"

namespace kovaro {
namespace {

class DocumentSessionTest : public testing::CaptureTest {
protected:
    std::string Simulated(const char* name)
    {
        const auto path = dir_ / name;
        EXPECT_TRUE(testing::SimulateCapture(path, "vdm"));
        return path.string();
    }
    // Marker A set on `row` and saved as `target`: the row it is on once
    // `reopen` is opened again, -1 without one.
    int MarkerARowAfterSave(int row, const std::string& target, const std::string& reopen)
    {
        ColumnTable columns = DefaultColumnInfo;
        bool reverse = false;
        LogListModel list(doc_, columns, reverse);
        list.RebuildList();
        list.SetContextRow(row);
        EXPECT_TRUE(list.RunCommand(kCmdSetMarkerA));
        EXPECT_TRUE(session_.Save(target));
        list.OnDeleteContents();
        EXPECT_TRUE(session_.Open(reopen));
        return doc_.Store().markerAPacket ? doc_.Store().markerAPacket->index : -1;
    }

    DocumentSession session_{doc_};
};

TEST_F(DocumentSessionTest, RecoverySettingDecidesWhetherADistortedPacketIsRead)
{
    const auto path = dir_ / "distorted.kvr";
    ASSERT_TRUE(testing::SimulateCapture(path, R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C duty=35%
+200us SOP Accept from=src
)"));
    for (const bool recovery : {false, true, false}) {
        SCOPED_TRACE(recovery ? "recovery on" : "recovery off");
        MemorySettingsBackend backend;
        backend.WriteInteger("DecodeRecovery", recovery ? 1 : 0);
        AppSettings settings;
        ColumnTable columns{};
        SettingsStore(backend, (dir_ / "records").string()).Load(settings, columns);
        ApplyDecodeSettings(settings, doc_.Store());
        ASSERT_TRUE(session_.Open(path.string()));
        ASSERT_EQ(doc_.Store().PacketCount(), 2u);
        const CCCPacket& distorted = *doc_.Store().PacketAt(0);
        EXPECT_EQ(distorted.recovered, recovery);
        EXPECT_EQ(distorted.crcGood, recovery);
        // The clean Accept reads the same either way.
        EXPECT_TRUE(doc_.Store().PacketAt(1)->crcGood);
        EXPECT_FALSE(doc_.Store().PacketAt(1)->recovered);
    }
}

TEST_F(DocumentSessionTest, SaveAsWithMarkersReloadsThem)
{
    const std::string original = Simulated("a.kvr");
    int deletes = 0;
    session_.SetDeleteContentsListener([&] { ++deletes; });
    ASSERT_TRUE(session_.Open(original));
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(session_.HasFile());
    EXPECT_EQ(FrameTitle(session_.Path()), "a.kvr - PD Kovaro App");

    ColumnTable columns = DefaultColumnInfo;
    bool reverse = false;
    LogListModel list(doc_, columns, reverse);
    list.RebuildList();
    list.SetContextRow(2);
    list.RunCommand(kCmdSetMarker);
    list.SetContextRow(4);
    list.RunCommand(kCmdSetMarkerA);
    list.SetContextRow(6);
    list.RunCommand(kCmdSetMarkerB);
    list.RunCommand(kCmdOriginCurrentPosition);
    const int64_t origin = doc_.Store().TimeOrigin();
    ASSERT_TRUE(session_.Modified());

    const std::string copy = (dir_ / "b.kvr").string();
    ASSERT_TRUE(session_.Save(copy));
    EXPECT_FALSE(session_.Modified());
    EXPECT_FALSE(doc_.markersChanged);
    EXPECT_EQ(session_.Path(), copy);
    EXPECT_EQ(session_.Recent().Paths(), (std::vector<std::string>{copy, original}));
    // Saving the copy again without changes keeps its markers.
    ASSERT_TRUE(session_.Save(copy));

    list.OnDeleteContents();
    ASSERT_TRUE(session_.Open(copy));
    EXPECT_EQ(doc_.Store().TimeOrigin(), origin);
    ASSERT_NE(doc_.Store().markerAPacket, nullptr);
    EXPECT_EQ(doc_.Store().markerAPacket->index, 4);
    ASSERT_NE(doc_.Store().markerBPacket, nullptr);
    EXPECT_EQ(doc_.Store().markerBPacket->index, 6);
    EXPECT_TRUE(doc_.Store().PacketAt(2)->marked);
    EXPECT_FALSE(doc_.Store().PacketAt(3)->marked);

    // The original has no trailer.
    CKvDoc other;
    ASSERT_TRUE(other.OpenDocument(original));
    EXPECT_EQ(other.Store().markerAPacket, nullptr);
    EXPECT_EQ(other.Store().TimeOrigin(), 0);
}

TEST_F(DocumentSessionTest, NewDocumentHasNothingToSave)
{
    session_.New();
    EXPECT_FALSE(session_.HasFile());
    EXPECT_FALSE(session_.Save((dir_ / "x.kvr").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.kvr"));
    EXPECT_EQ(FrameTitle(session_.Path()), "Untitled - PD Kovaro App");
    EXPECT_EQ(SaveQuestion(""), "Save changes to Untitled?");
}

TEST_F(DocumentSessionTest, UnreadableFileLeavesANewDocument)
{
    const std::string good = Simulated("good.kvr");
    ASSERT_TRUE(session_.Open(good));
    const std::string missing = (dir_ / "missing.kvr").string();
    EXPECT_FALSE(session_.Open(missing));
    EXPECT_EQ(session_.OpenError(), missing + ": No such file or directory");
    EXPECT_FALSE(session_.HasFile());
    EXPECT_EQ(session_.Path(), "");
    EXPECT_EQ(doc_.Store().PacketCount(), 0u);
    EXPECT_EQ(session_.Recent().Paths(), std::vector<std::string>{good});
}

// Runs a test body in another working folder and returns to the old one.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

TEST_F(DocumentSessionTest, FileOpenedByARelativeNameSavesOntoItselfWithItsMarkers)
{
    Simulated("rel.kvr");
    const std::string absolute = std::filesystem::canonical(dir_ / "rel.kvr").string();
    {
        WorkingFolder here(dir_);
        ASSERT_TRUE(session_.Open("rel.kvr"));
    }
    // Every path the session keeps is absolute: the title, the recent list.
    EXPECT_EQ(session_.Path(), absolute);
    EXPECT_EQ(session_.Recent().Paths(), std::vector<std::string>{absolute});
    EXPECT_EQ(doc_.Store().Path(), absolute);

    // Save As with the offered name, spelt another way.
    EXPECT_EQ(MarkerARowAfterSave(3, (dir_ / "." / "rel.kvr").string(), absolute), 3);
}

// After a recording the document is its record file: the title and the
// recent list name it, and Save keeps the markers in it.
TEST_F(DocumentSessionTest, ARecordingsFileBecomesTheDocumentsFile)
{
    session_.BeginRecording();
    EXPECT_TRUE(session_.Path().empty());
    const std::string path = Simulated("RAViveriv.kvr");
    ASSERT_TRUE(doc_.AttachToRecording(dir_.string(), "RAViveriv.kvr"));
    session_.FollowRecordFile(path);
    EXPECT_EQ(session_.Path(), path);
    EXPECT_EQ(session_.Recent().Paths(), std::vector<std::string>{path});
    ASSERT_TRUE(session_.HasFile());

    const auto size = std::filesystem::file_size(path);
    EXPECT_EQ(MarkerARowAfterSave(2, session_.Path(), path), 2);
    EXPECT_GT(std::filesystem::file_size(path), size);  // the markers appended, the file not copied over
}

TEST_F(DocumentSessionTest, StoreSavesOntoItsOwnFileWithoutCopying)
{
    const std::string path = Simulated("own.kvr");
    ASSERT_TRUE(doc_.OpenDocument(path));
    const auto size = std::filesystem::file_size(path);
    doc_.markersChanged = true;
    // Another spelling of the same file is the same file: no copy onto itself.
    ASSERT_TRUE(doc_.SaveDocument((dir_ / "." / "own.kvr").string(), std::nullopt));
    EXPECT_EQ(std::filesystem::file_size(path), size + 64);
}

TEST_F(DocumentSessionTest, OpenDialogStartsInTheFolderLastUsed)
{
    EXPECT_EQ(session_.OpenFolder("/records"), "/records");
    std::filesystem::create_directories(dir_ / "sub");
    const auto path = dir_ / "sub" / "a.kvr";
    ASSERT_TRUE(testing::SimulateCapture(path, "vdm"));
    ASSERT_TRUE(session_.Open(path.string()));
    EXPECT_EQ(session_.OpenFolder("/records"), std::filesystem::canonical(dir_ / "sub").string());
    // After New the recent list still remembers where the user went.
    session_.New();
    EXPECT_EQ(session_.OpenFolder("/records"), std::filesystem::canonical(dir_ / "sub").string());
}

TEST(RecentFiles, KeepsFourMostRecentFirst)
{
    RecentFiles recent(4);
    for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/c"})
        recent.Add(p);
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
    MemorySettingsBackend backend;
    recent.Save(backend);
    EXPECT_EQ(backend.ReadString("File1"), "/c");
    backend.WriteInteger("File2", 3);  // foreign
    backend.WriteString("File3", "/c");  // duplicate
    RecentFiles loaded(4);
    loaded.Load(backend);
    EXPECT_EQ(loaded.Paths(), (std::vector<std::string>{"/c", "/b"}));
}

TEST(CommandTable, RecordingAndDocumentDecideTheFileCommands)
{
    const FrameState idle{false, false}, withFile{false, true}, recording{true, true};
    for (int id : {kCmdFileSave, kCmdFileSaveAs, kCmdFileExport, kCmdFileStitch}) {
        EXPECT_FALSE(CommandEnabled(id, idle));
        EXPECT_TRUE(CommandEnabled(id, withFile));
        EXPECT_FALSE(CommandEnabled(id, recording));
    }
    for (int id : {kCmdFileNew, kCmdFileOpen}) {
        EXPECT_TRUE(CommandEnabled(id, idle));
        EXPECT_FALSE(CommandEnabled(id, recording));
    }
    EXPECT_TRUE(CommandEnabled(kCmdMessageAutoScroll, recording));
    EXPECT_TRUE(CommandEnabled(kCmdAppExit, recording));
    EXPECT_TRUE(CommandEnabled(kCmdFind, recording));
    EXPECT_TRUE(CommandEnabled(kCmdDisableDisplayFilters, recording));
    EXPECT_FALSE(CommandEnabled(12345, idle));  // no such command
}

TEST(CommandTable, MenuOrderLabelsAndPrompts)
{
    std::vector<std::string> labels;
    for (const CommandSpec& c : MenuCommands())
        labels.push_back(c.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"&New",
                                                "&Open...",
                                                "&Save",
                                                "Save &As...",
                                                "Recent File",
                                                "&Export...",
                                                "Stitch Record Files",
                                                "E&xit",
                                                "&Run",
                                                "&Stop",
                                                "&Clear",
                                                "Record Settings",
                                                "Record File Settings",
                                                "VBUS Current Direction Setting",
                                                "Voltage/Current Calibration Setting",
                                                "&Find",
                                                "Find &Prev",
                                                "Find &Next",
                                                "&Auto Scroll",
                                                "Display Filter Settings",
                                                "Disable Display Filters",
                                                "Column Settings",
                                                "Font Settings",
                                                "CC1 None",
                                                "CC1 Rp (Default USB Power)",
                                                "CC1 Rp (1.5A @ 5V)",
                                                "CC1 Rp (3.0A @ 5V)",
                                                "CC1 Rd",
                                                "CC1 Ra",
                                                "CC2 None",
                                                "CC2 Rp (Default USB Power)",
                                                "CC2 Rp (1.5A @ 5V)",
                                                "CC2 Rp (3.0A @ 5V)",
                                                "CC2 Rd",
                                                "CC2 Ra",
                                                "Install PD Kovaro Driver",
                                                "&About PD Kovaro App..."}));
    EXPECT_EQ(FindCommand(kCmdRecordRun)->shortcut, std::string("Ctrl+R"));
    EXPECT_EQ(FindCommand(kCmdRecordStop)->shortcut, std::string("Ctrl+P"));
    EXPECT_EQ(FindCommand(kCmdRecordClear)->shortcut, std::string("Ctrl+D"));
    EXPECT_EQ(FindCommand(kCmdFindPrev)->shortcut, std::string("Shift+F3"));
    EXPECT_EQ(FindCommand(kCmdFindNext)->shortcut, std::string("F3"));
    EXPECT_EQ(FindCommand(kCmdInstallDriver)->popup, MenuPopup::Help);
    FrameState analyzer;
    analyzer.analyzerOpen = true;
    EXPECT_TRUE(CommandEnabled(kCmdInstallDriver, FrameState{}));
    EXPECT_FALSE(CommandEnabled(kCmdInstallDriver, analyzer));
    EXPECT_EQ(FindCommand(kCmdFileOpen)->shortcut, std::string("Ctrl+O"));
    const auto open = PromptOf(kCmdFileOpen);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->prompt, "Open a record file");
    EXPECT_EQ(open->tooltip, "Open");
    EXPECT_EQ(PromptOf(32850)->prompt, "Conigure Display Filter Settings");
    EXPECT_EQ(PromptOf(32805)->tooltip, "Message Auto Scroll");
    EXPECT_EQ(PromptOf(32874)->tooltip, "Select VBUS Current Positive Direction");
    EXPECT_FALSE(PromptOf(12345));
    for (int id : ToolbarCommands())
        EXPECT_TRUE(id == 0 || FindCommand(id)) << id;
}

}  // namespace
}  // namespace kovaro

namespace kovaro {
namespace {

TEST(FrameLayout, GraphPaneTakesHalfTheWindowFromTheDetailRow)
{
    // Rows: 295 pixels with the detail row at its minimum, 345 at its ideal.
    const struct {
        int window, available, pane;
        const char* what;
    } cases[] = {
        {700, 634, 339, "detail row at its minimum, still short of half"},
        {800, 734, 400, "half the window, the detail row between"},
        {1000, 934, 589, "tall enough: the detail row keeps its ideal"},
        {300, 234, 100, "rows taller than the window: a third"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphPaneHeight(c.window, c.available, 345, 295), c.pane) << c.what;
}

TEST(FrameLayout, StoredSizesStayWithinAScreen)
{
    WindowBlock block;
    FrameLayout layout = LayoutFromWindowBlock(block);
    EXPECT_EQ(layout.windowWidth, 1200);
    EXPECT_EQ(layout.windowHeight, 700);
    EXPECT_EQ(layout.listRowHeight, 100);
    EXPECT_EQ(layout.treeColumnWidth, 100);

    block.windowWidth = -5;
    block.windowHeight = 1 << 30;
    block.listRowHeight = 20;  // below the list row's minimum
    block.treeColumnWidth = -1;
    layout = LayoutFromWindowBlock(block);
    EXPECT_EQ(layout.windowWidth, FrameLayout::kMinWindowWidth);
    EXPECT_EQ(layout.windowHeight, FrameLayout::kMaxWindowSize);
    EXPECT_EQ(layout.listRowHeight, 100);
    EXPECT_EQ(layout.treeColumnWidth, 0);

    StoreLayout(block, {1300, 800, 250, 180});
    EXPECT_EQ(block.windowWidth, 1300);
    EXPECT_EQ(block.listRowHeight, 250);
    EXPECT_EQ(block.treeColumnWidth, 180);
}

}  // namespace
}  // namespace kovaro

namespace kovaro {
namespace {

class LogicCaptureOpenTest : public testing::CaptureTest {
protected:
    DocumentSession session_{doc_};
};

TEST_F(LogicCaptureOpenTest, SessionOpensConvertedAsANewDocumentThatSavesAsARecordFile)
{
    const auto record = dir_ / "a.kvr";
    ASSERT_TRUE(testing::SimulateCapture(record, "spr"));
    const auto session = dir_ / "a.SR";
    ASSERT_EQ(interop::WriteSigrokSession(record, session), "");
    CKvDoc original;
    ASSERT_TRUE(original.OpenDocument(record.string()));

    ASSERT_TRUE(session_.Open(session.string()));
    EXPECT_TRUE(session_.Path().empty());
    EXPECT_TRUE(session_.HasFile());
    EXPECT_EQ(doc_.Store().PacketCount(), original.Store().PacketCount());
    EXPECT_EQ(session_.Recent().Paths(), (std::vector<std::string>{session.string()}));

    const std::string saved = (dir_ / "b.kvr").string();
    ASSERT_TRUE(session_.Save(saved));
    EXPECT_EQ(session_.Path(), saved);
    CKvDoc reopened;
    ASSERT_TRUE(reopened.OpenDocument(saved));
    EXPECT_EQ(reopened.Store().PacketCount(), original.Store().PacketCount());

    const std::string converted = doc_.Store().Path();
    session_.New();
    EXPECT_FALSE(std::filesystem::exists(converted));

    // A capture without CC traffic is refused and leaves a new document.
    const auto empty = dir_ / "empty.vcd";
    std::ofstream(empty) << "$timescale 1ns $end $var wire 1 ! d0 $end $enddefinitions $end #0 0!\n";
    EXPECT_FALSE(session_.Open(empty.string()));
    EXPECT_FALSE(session_.HasFile());
    EXPECT_NE(session_.OpenError().find("d0"), std::string::npos) << session_.OpenError();

    ASSERT_TRUE(session_.Open(session.string()));
    EXPECT_EQ(session_.OpenError(), "");
}

}  // namespace
}  // namespace kovaro
