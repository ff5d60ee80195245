/*
 * Drives the stitch dialog's model directly, over small files created in the test folder. The
 * model lists the numbered files of a folder as bases, derives from the chosen base the later
 * files of its series, and from the selected followers the output name. Without an output name the
 * start button stays off. Start() joins the files on a worker, and the outcome is read after
 * WaitForCompletion() or Close(). The lists are filled when the model is built or its folder set,
 * so files have to exist before that.
 */
#include <gtest/gtest.h>

#include "app/stitch_dlg_model.h"
#include "dialog_job_wait.h"
#include "export/file_copy.h"
#include "tests/export/export_test_dir.h"

namespace kovaro {
namespace {

// Keeps the order of the list, so comparing the result also checks the sorting.
std::vector<std::string> Names(const std::vector<SeriesFile>& files)
{
    std::vector<std::string> names;
    for (const SeriesFile& f : files)
        names.push_back(f.name);
    return names;
}

struct StitchDlgModelTest : test::ExportTest {
    // Files whose bytes tell them apart: `size` bytes of `fill`.
    void Make(const std::string& name, size_t size = 64, uint8_t fill = 0)
    {
        // A name may contain a subfolder, which has to be created beforehand.
        WriteBytes(PathOf(name), std::vector<uint8_t>(size, fill));
    }
    std::string Folder() const { return dir_.string(); }
};

TEST_F(StitchDlgModelTest, OnlyNumberedFilesAreBasesAndThePreferredOneIsChosen)
{
    Make("RAViveriv_0001.kvr");
    Make("RAViveriv_0002.kvr");
    Make("notes.kvr");
    StitchDlgModel model(Folder(), PathOf("RAViveriv_0002.kvr"));
    EXPECT_EQ(Names(model.Bases()), (std::vector<std::string>{"RAViveriv_0001.kvr", "RAViveriv_0002.kvr"}));
    EXPECT_EQ(model.BaseSelection(), std::optional<size_t>(1));
    // The chosen base is the last of its series, so there is nothing to append, no output name and
    // no way to start.
    EXPECT_TRUE(model.Follow().empty());
    EXPECT_EQ(model.OutputName(), "");
    EXPECT_FALSE(model.Controls().startButton);

    // A base that is not in the folder: the first entry, and its first follower is chosen.
    StitchDlgModel other(Folder(), "/elsewhere/x_0001.kvr");
    EXPECT_EQ(other.BaseSelection(), std::optional<size_t>(0));
    EXPECT_EQ(Names(other.Follow()), (std::vector<std::string>{"RAViveriv_0002.kvr"}));
    EXPECT_EQ(other.FollowSelected(), (std::vector<bool>{true}));
    EXPECT_EQ(other.OutputName(), PathOf("Stitched_RAViveriv_0001-0002.kvr"));
    EXPECT_EQ(other.Controls(), (StitchControlState{true, true, true, true}));
}

TEST_F(StitchDlgModelTest, TheFollowListHoldsOnlyLaterFilesOfTheSameSeries)
{
    Make("RAViveriv_0001.kvr");
    Make("RAViveriv_0002.kvr");
    Make("Other_0003.kvr");
    StitchDlgModel model(Folder(), PathOf("RAViveriv_0002.kvr"));
    ASSERT_EQ(model.BaseSelection(), std::optional<size_t>(2));  // Other_ sorts first
    // Other_0003 has a higher number than the base but belongs to another series.
    EXPECT_TRUE(model.Follow().empty());
    EXPECT_EQ(model.OutputName(), "");
}

TEST_F(StitchDlgModelTest, TheSelectionStaysARunFromTheTop)
{
    for (const char* name : {"RAViveriv_0001.kvr", "RAViveriv_0002.kvr", "RAViveriv_0003.kvr",
                             "RAViveriv_0004.kvr"})
        Make(name);
    StitchDlgModel model(Folder(), PathOf("RAViveriv_0001.kvr"));
    ASSERT_EQ(model.Follow().size(), 3u);
    // Selecting an entry also selects those above it, so the joined series has no gap.
    model.SetFollowSelected(2, true);
    EXPECT_EQ(model.FollowSelected(), (std::vector<bool>{true, true, true}));
    // The name runs from the base's number to that of the last selected follower.
    EXPECT_EQ(model.OutputName(), PathOf("Stitched_RAViveriv_0001-0004.kvr"));
    // Deselecting an entry drops those below it as well: of three, only the first stays.
    model.SetFollowSelected(1, false);
    EXPECT_EQ(model.FollowSelected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(model.OutputName(), PathOf("Stitched_RAViveriv_0001-0002.kvr"));
    model.SetFollowSelected(0, false);
    EXPECT_EQ(model.OutputName(), "");
    EXPECT_FALSE(model.Controls().startButton);
    model.SetFollowSelected(7, true);  // no such entry
    EXPECT_EQ(model.FollowSelected(), (std::vector<bool>{false, false, false}));
}

TEST_F(StitchDlgModelTest, NoOutputNameBelowNumberTwoAndATakenNameIsNumbered)
{
    Make("RAViveriv_0000.kvr");
    Make("RAViveriv_0001.kvr");
    StitchDlgModel low(Folder(), PathOf("RAViveriv_0000.kvr"));
    EXPECT_EQ(low.FollowSelected(), (std::vector<bool>{true}));
    // The follower is selected, but the last number is 1, and a name is only formed from 2
    // upwards.
    EXPECT_EQ(low.OutputName(), "");

    Make("cap_0001.kvr");
    Make("cap_0002.kvr");
    Make("Stitched_cap_0001-0002.kvr");
    StitchDlgModel taken(Folder(), PathOf("cap_0001.kvr"));
    EXPECT_EQ(taken.OutputName(), PathOf("Stitched_cap_0001-0002 (1).kvr"));
}

TEST_F(StitchDlgModelTest, AnotherFolderFillsTheListsAgain)
{
    Make("a_0001.kvr");
    std::filesystem::create_directory(dir_ / "sub");
    Make("sub/b_0001.kvr");
    // The upper-case extension checks that files are matched without regard to case; the output
    // name still ends in .kvr.
    Make("sub/b_0002.KVR");
    StitchDlgModel model(Folder(), PathOf("a_0001.kvr"));
    EXPECT_EQ(Names(model.Bases()), (std::vector<std::string>{"a_0001.kvr"}));
    model.SetFolder(PathOf("sub"));
    EXPECT_EQ(model.Folder(), PathOf("sub"));
    EXPECT_EQ(Names(model.Bases()), (std::vector<std::string>{"b_0001.kvr", "b_0002.KVR"}));
    // The former base is not in the new folder, so the first entry is chosen.
    EXPECT_EQ(model.BaseSelection(), std::optional<size_t>(0));
    EXPECT_EQ(model.OutputName(), PathOf("sub/Stitched_b_0001-0002.kvr"));
    model.SelectBase(1);
    EXPECT_TRUE(model.Follow().empty());
    EXPECT_EQ(model.OutputName(), "");
    // A folder that does not exist gives empty lists and no selection.
    model.SetFolder(PathOf("gone"));
    EXPECT_TRUE(model.Bases().empty());
    EXPECT_FALSE(model.BaseSelection());
}

TEST_F(StitchDlgModelTest, StitchingJoinsTheFilesInSeriesOrder)
{
    // Sizes and fill bytes differ, so a missing, repeated or misplaced file would change the
    // result.
    Make("s_0001.kvr", 128, 1);
    Make("s_0002.kvr", 64, 2);
    Make("s_0003.kvr", 192, 3);
    StitchDlgModel model(Folder(), PathOf("s_0001.kvr"));
    // Index 1 is s_0003; s_0002 above it is selected along with it.
    model.SetFollowSelected(1, true);
    ASSERT_TRUE(model.Start());
    EXPECT_EQ(model.StatusText(), "Stitching... 0%");
    // Of the four controls, only the last stays on while the worker runs.
    EXPECT_EQ(model.Controls(), (StitchControlState{false, false, false, true}));
    EXPECT_FALSE(model.Start());
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message, "Stitch Files Completed.");
    EXPECT_EQ(done->statusText, "Stitch Files Completed.");
    EXPECT_TRUE(done->closeDialog);

    // 128 + 64 + 192 bytes, 384 in all, with nothing between the parts.
    std::vector<uint8_t> expected(128, 1);
    expected.insert(expected.end(), 64, 2);
    expected.insert(expected.end(), 192, 3);
    EXPECT_EQ(ReadAll(PathOf("Stitched_s_0001-0003.kvr")), expected);
}

TEST_F(StitchDlgModelTest, AFileGoneBeforeTheStartFailsAndTheDialogStaysOpen)
{
    Make("s_0001.kvr");
    Make("s_0002.kvr");
    StitchDlgModel model(Folder(), PathOf("s_0001.kvr"));
    // Removed after the model has listed it. Start() works from that list and succeeds, so the
    // missing file only shows up in the job's result.
    std::filesystem::remove(PathOf("s_0002.kvr"));
    ASSERT_TRUE(model.Start());
    const auto done = test::WaitForCompletion(model);
    ASSERT_TRUE(done);
    EXPECT_EQ(model.LastResult(), JobResult::kCannotOpenInput);
    EXPECT_EQ(done->message, "Stitch Files Aborted.");
    EXPECT_EQ(done->statusText, "");
    EXPECT_FALSE(done->closeDialog);
    // The dialog is ready for another attempt after the failure.
    EXPECT_TRUE(model.Controls().startButton);
}

TEST_F(StitchDlgModelTest, ClosingWhileRunningStopsTheWorkerFirst)
{
    // Large enough for several chunks, so the abort lands between two.
    Make("big_0001.kvr", 8 * kCopyChunkBytes, 1);
    Make("big_0002.kvr", 8 * kCopyChunkBytes, 2);
    StitchDlgModel model(Folder(), PathOf("big_0001.kvr"));
    ASSERT_TRUE(model.Start());
    model.Close();
    EXPECT_FALSE(model.Running());
    EXPECT_EQ(model.LastResult(), JobResult::kAborted);
    // A full join would be 8 + 8 = 16 chunks; a smaller file shows that the copy was cut short and
    // its partial output kept.
    EXPECT_LT(std::filesystem::file_size(PathOf("Stitched_big_0001-0002.kvr")), 16 * kCopyChunkBytes);
}

}  // namespace
}  // namespace kovaro
