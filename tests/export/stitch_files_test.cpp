#include <gtest/gtest.h>

#include <filesystem>

#include "export/stitch_files.h"
#include "export_test_dir.h"

namespace kovaro {
namespace {

struct StitchFilesTest : test::ExportTest {
    void Touch(const std::string& name) { WriteBytes(PathOf(name), {1, 2, 3}); }
    std::vector<std::string> Names(const std::vector<SeriesFile>& files)
    {
        std::vector<std::string> names;
        for (const SeriesFile& f : files)
            names.push_back(f.name);
        return names;
    }
    std::string Folder() const { return dir_.string(); }
};

TEST_F(StitchFilesTest, OnlyNumberedFilesAreOfferedAsBase)
{
    Touch("RAViveriv_0002.kvr");
    Touch("RAViveriv_0001.kvr");
    Touch("notes.kvr");
    Touch("RAViveriv_0003.csv");
    std::filesystem::create_directory(PathOf("Folder_0004.kvr"));
    const std::vector<SeriesFile> bases = BaseList(Folder());
    EXPECT_EQ(Names(bases), (std::vector<std::string>{"RAViveriv_0001.kvr", "RAViveriv_0002.kvr"}));
    EXPECT_EQ(bases[0].path, PathOf("RAViveriv_0001.kvr"));
    EXPECT_EQ(bases[1].number, 0x0002);
}

TEST_F(StitchFilesTest, ThePreferredBaseIsSelectedElseTheFirst)
{
    Touch("a_0001.kvr");
    Touch("b_0001.kvr");
    const std::vector<SeriesFile> bases = BaseList(Folder());
    EXPECT_EQ(PreferredBaseEntry(bases, PathOf("b_0001.kvr")), 1u);
    EXPECT_EQ(PreferredBaseEntry(bases, PathOf("c.kvr")), 0u);
    EXPECT_FALSE(PreferredBaseEntry({}, ""));
}

TEST_F(StitchFilesTest, FollowersShareTheSeriesAndHaveHigherNumbers)
{
    Touch("RAViveriv_0001.kvr");
    Touch("RAViveriv_0002.kvr");
    Touch("Other_0003.kvr");
    const std::vector<SeriesFile> bases = BaseList(Folder());
    const SeriesFile base = bases[2];
    ASSERT_EQ(base.name, "RAViveriv_0002.kvr");
    const std::vector<SeriesFile> follow = FollowList(Folder(), base);
    EXPECT_TRUE(follow.empty());
    EXPECT_FALSE(StitchOutputName(Folder(), base, follow, {}));
}

TEST_F(StitchFilesTest, UpperCaseExtensionsAreListedLikeTheOthers)
{
    Touch("RAViveriv_0001.kvr");
    Touch("RAViveriv_0003.kvr");
    Touch("RAViveriv_0002.KVR");
    Touch("RAViveriv_0010.Kvr");
    const std::vector<SeriesFile> follow = FollowList(Folder(), BaseList(Folder())[0]);
    EXPECT_EQ(Names(follow),
              (std::vector<std::string>{"RAViveriv_0002.KVR", "RAViveriv_0003.kvr", "RAViveriv_0010.Kvr"}));
}

TEST(StitchSelection, StaysARunFromTheTop)
{
    std::vector<bool> selected(5, false);
    selected[2] = true;  // the third entry clicked
    KeepRunFromTop(selected, 2);
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, false, false}));
    selected[1] = false;  // then the second
    KeepRunFromTop(selected, 1);
    EXPECT_EQ(selected, (std::vector<bool>{true, false, false, false, false}));
    selected[4] = true;
    KeepRunFromTop(selected, 4);
    EXPECT_EQ(selected, (std::vector<bool>(5, true)));
    selected[0] = false;
    KeepRunFromTop(selected, 0);
    EXPECT_EQ(selected, (std::vector<bool>(5, false)));
}

TEST_F(StitchFilesTest, TheOutputNameEndsWithTheLastSelectedNumber)
{
    for (const char* name : {"RAViveriv_0001.kvr", "RAViveriv_0002.kvr", "RAViveriv_0003.kvr", "RAViveriv_0004.kvr"})
        Touch(name);
    const SeriesFile base = BaseList(Folder())[0];
    const std::vector<SeriesFile> follow = FollowList(Folder(), base);
    ASSERT_EQ(follow.size(), 3u);
    EXPECT_EQ(StitchOutputName(Folder(), base, follow, {true, true, true}),
              PathOf("Stitched_RAViveriv_0001-0004.kvr"));
    EXPECT_EQ(StitchOutputName(Folder(), base, follow, {true, true, false}),
              PathOf("Stitched_RAViveriv_0001-0003.kvr"));
    EXPECT_FALSE(StitchOutputName(Folder(), base, follow, {false, false, false}));

    Touch("Stitched_RAViveriv_0001-0004.kvr");
    EXPECT_EQ(StitchOutputName(Folder(), base, follow, {true, true, true}),
              PathOf("Stitched_RAViveriv_0001-0004 (1).kvr"));
    const FileExists all = [](const std::string&) { return true; };
    EXPECT_FALSE(StitchOutputName(Folder(), base, follow, {true, true, true}, all));
    EXPECT_EQ(SelectedFiles(follow, {true, true, false}), (std::vector<SeriesFile>{follow[0], follow[1]}));
}

TEST_F(StitchFilesTest, ALastNumberBelowTwoGivesNoName)
{
    Touch("RAViveriv_0000.kvr");
    Touch("RAViveriv_0001.kvr");
    const SeriesFile base = BaseList(Folder())[0];
    const std::vector<SeriesFile> follow = FollowList(Folder(), base);
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_FALSE(StitchOutputName(Folder(), base, follow, {true}));
}

TEST_F(StitchFilesTest, AnUnreadableFolderListsNothing)
{
    EXPECT_TRUE(BaseList(PathOf("missing")).empty());
}

}  // namespace
}  // namespace kovaro
