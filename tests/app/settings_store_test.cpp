#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "capture/little_endian.h"

namespace kovaro {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("kovaro-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        folder_ = DefaultRecordFolder((root_ / "Documents").string(), "/nonexistent");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    AppSettings Load()
    {
        SettingsStore store(backend_, folder_);
        AppSettings settings;
        store.Load(settings, columns_);
        return settings;
    }

    std::filesystem::path root_;
    std::string folder_;
    MemorySettingsBackend backend_;
    ColumnTable columns_{};
};

ByteBlock ValidWindowBytes(int32_t width, int32_t height)
{
    WindowBlock block;
    block.windowWidth = width;
    block.windowHeight = height;
    const auto bytes = block.ToBytes();
    return ByteBlock(bytes.begin(), bytes.end());
}

TEST_F(SettingsStoreTest, EmptyStoreGivesEveryDefault)
{
    const AppSettings s = Load();
    EXPECT_EQ(s.window, WindowBlock{});
    EXPECT_EQ(s.window.windowWidth, 1200);
    EXPECT_EQ(s.window.windowHeight, 700);
    EXPECT_EQ(s.window.listRowHeight, 100);
    EXPECT_EQ(s.window.treeColumnWidth, 100);
    EXPECT_FALSE(s.window.listFontPresent);
    EXPECT_TRUE(s.launchDriverInstaller);
    EXPECT_EQ(s.recordFileCaption, "RAViveriv");
    EXPECT_EQ(s.recordMaxFileSizeMb, 100);
    EXPECT_EQ(s.recordVbusSamplingIntervalMs, 10);
    EXPECT_EQ(s.recordMaxPdPacketCount, 99999);
    EXPECT_EQ(s.recordMaxVbusInfoCount, 9999999);
    EXPECT_FALSE(s.recordDoNotAskAgain);
    EXPECT_FALSE(s.recordAppendTimestamp);
    EXPECT_FALSE(s.recordMultiCaptureFile);
    EXPECT_FALSE(s.recordCaptureFullStop);
    EXPECT_FALSE(s.recordPdPacketAutoRemove);
    EXPECT_FALSE(s.recordVbusInfoAutoRemove);
    EXPECT_FALSE(s.graphShowPlots);
    EXPECT_TRUE(s.graphShowPdPackets);
    EXPECT_TRUE(s.graphAutoScroll);
    EXPECT_TRUE(s.pdMessageAutoScroll);
    EXPECT_EQ(s.ctrlViewHeight, 0);
    EXPECT_FALSE(s.vbusCurrDirCfgDoNotAskAgain);
    EXPECT_FALSE(s.vbusCurrDirReverse);
    EXPECT_TRUE(s.decodeRecovery);
    for (int32_t ratio : s.calRatios)
        EXPECT_EQ(ratio, 1000000);
    EXPECT_EQ(columns_, DefaultColumnInfo);
    EXPECT_EQ(s.graphFont.faceName, u"Arial");
    EXPECT_EQ(s.graphFont.height, 16);
}

TEST_F(SettingsStoreTest, EmptyFolderBecomesTheDocumentsFolderAndIsCreated)
{
    ASSERT_FALSE(std::filesystem::exists(folder_));
    const AppSettings s = Load();
    EXPECT_EQ(s.recordFileFolder, (root_ / "Documents" / "QTX5R8").string());
    EXPECT_TRUE(std::filesystem::is_directory(s.recordFileFolder));

    backend_.WriteString("RecordFileFolder", "");
    EXPECT_EQ(Load().recordFileFolder, folder_);
}

TEST(DefaultRecordFolder, FallsBackWhenTheDocumentsFolderIsUnknown)
{
    EXPECT_EQ(DefaultRecordFolder("", "/home/u"), "/home/u/QTX5R8");
    EXPECT_EQ(DefaultRecordFolder("/home/u/Documents", "/home/u"), "/home/u/Documents/QTX5R8");
}

TEST_F(SettingsStoreTest, StoredFolderIsKept)
{
    backend_.WriteString("RecordFileFolder", "/data/captures");
    EXPECT_EQ(Load().recordFileFolder, "/data/captures");
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST_F(SettingsStoreTest, SaveThenLoadRoundTripsEveryKey)
{
    AppSettings s = Load();
    s.window.windowWidth = 1600;
    s.window.windowHeight = 900;
    s.window.listRowHeight = 333;
    s.window.treeColumnWidth = 222;
    FontDescription listFont = FontDescription::DefaultGraphFont();
    listFont.SetFaceNameUtf8("DejaVu Sans Mono");
    listFont.height = 13;
    listFont.weight = 700;
    listFont.italic = true;
    s.window.SetListFont(listFont);
    s.launchDriverInstaller = false;
    s.recordFileFolder = "/data/rec";
    s.recordFileCaption = "bench";
    s.recordMaxFileSizeMb = 9999;
    s.recordVbusSamplingIntervalMs = 1000;
    s.recordDoNotAskAgain = true;
    s.recordAppendTimestamp = true;
    s.recordMultiCaptureFile = true;
    s.recordCaptureFullStop = true;
    s.recordPdPacketAutoRemove = true;
    s.recordVbusInfoAutoRemove = true;
    s.graphShowPlots = true;
    s.graphShowPdPackets = false;
    s.graphAutoScroll = false;
    s.pdMessageAutoScroll = false;
    s.ctrlViewHeight = 77;
    s.vbusCurrDirCfgDoNotAskAgain = true;
    s.vbusCurrDirReverse = true;
    s.decodeRecovery = false;
    s.calRatios = {1000001, 999999, 1000002, 999998, 1000003, -5};
    s.graphFont.height = 20;
    s.graphFont.SetFaceNameUtf8("Noto Sans");
    columns_[kColIdleTime] = {1, 99, 3};
    columns_[kColDescription] = {0, 400, 24};

    SettingsStore(backend_, folder_).Save(s, columns_);
    const ColumnTable saved = columns_;
    columns_ = {};
    const AppSettings r = Load();

    EXPECT_EQ(r.window, s.window);
    ASSERT_TRUE(r.window.ListFont());
    EXPECT_EQ(*r.window.ListFont(), listFont);
    EXPECT_EQ(r.launchDriverInstaller, false);
    EXPECT_EQ(r.recordFileFolder, "/data/rec");
    EXPECT_EQ(r.recordFileCaption, "bench");
    EXPECT_EQ(r.recordMaxFileSizeMb, 9999);
    EXPECT_EQ(r.recordVbusSamplingIntervalMs, 1000);
    EXPECT_TRUE(r.recordDoNotAskAgain);
    EXPECT_TRUE(r.recordAppendTimestamp);
    EXPECT_TRUE(r.recordMultiCaptureFile);
    EXPECT_TRUE(r.recordCaptureFullStop);
    EXPECT_TRUE(r.recordPdPacketAutoRemove);
    EXPECT_TRUE(r.recordVbusInfoAutoRemove);
    EXPECT_TRUE(r.graphShowPlots);
    EXPECT_FALSE(r.graphShowPdPackets);
    EXPECT_FALSE(r.graphAutoScroll);
    EXPECT_FALSE(r.pdMessageAutoScroll);
    EXPECT_EQ(r.ctrlViewHeight, 77);
    EXPECT_TRUE(r.vbusCurrDirCfgDoNotAskAgain);
    EXPECT_TRUE(r.vbusCurrDirReverse);
    EXPECT_FALSE(r.decodeRecovery);
    EXPECT_EQ(r.calRatios, s.calRatios);
    EXPECT_EQ(r.graphFont, s.graphFont);
    EXPECT_EQ(columns_, saved);
}

TEST_F(SettingsStoreTest, FlagsAreWrittenAsZeroOrOneAndReadAsNotZero)
{
    AppSettings s = Load();
    s.graphShowPlots = true;
    SettingsStore(backend_, folder_).Save(s, columns_);
    EXPECT_EQ(backend_.ReadInteger("GraphShowPlots"), 1);
    EXPECT_EQ(backend_.ReadInteger("GraphShowPDPackets"), 1);
    EXPECT_EQ(backend_.ReadInteger("RecordDoNotAskAgain"), 0);
    EXPECT_EQ(backend_.ReadInteger("DecodeRecovery"), 1);

    backend_.WriteInteger("GraphShowPlots", 7);
    backend_.WriteInteger("GraphShowPDPackets", 0);
    const AppSettings r = Load();
    EXPECT_TRUE(r.graphShowPlots);
    EXPECT_FALSE(r.graphShowPdPackets);
}

TEST_F(SettingsStoreTest, CountLimitsAlwaysStartAtTheirDefaultsAndAreNotSaved)
{
    backend_.WriteInteger("RecordMaxPDPacketCount", 5000);
    backend_.WriteInteger("RecordMaxVbusInfoCount", 12);
    AppSettings s = Load();
    EXPECT_EQ(s.recordMaxPdPacketCount, 99999);
    EXPECT_EQ(s.recordMaxVbusInfoCount, 9999999);

    MemorySettingsBackend fresh;
    s.recordMaxPdPacketCount = 5000;
    SettingsStore(fresh, folder_).Save(s, columns_);
    EXPECT_FALSE(fresh.Contains("RecordMaxPDPacketCount"));
    EXPECT_FALSE(fresh.Contains("RecordMaxVbusInfoCount"));
    EXPECT_TRUE(fresh.Contains("RecordMaxFileSizeMB"));
}

TEST_F(SettingsStoreTest, EverySavedKeyIsOfTheSection)
{
    MemorySettingsBackend fresh;
    SettingsStore(fresh, folder_).Save(Load(), columns_);
    // Window block, 25 scalar keys, 38 columns and the graph font.
    EXPECT_EQ(fresh.Size(), 1u + 25u + 38u + 1u);
    EXPECT_TRUE(fresh.Contains("PDKovaroAppSettings"));
    EXPECT_TRUE(fresh.Contains("DecodeRecovery"));
    EXPECT_TRUE(fresh.Contains("ColumnInfo0"));
    EXPECT_TRUE(fresh.Contains("ColumnInfo37"));
    EXPECT_FALSE(fresh.Contains("ColumnInfo38"));
    EXPECT_TRUE(fresh.Contains("GraphFont"));
    EXPECT_EQ(fresh.ReadBinary("PDKovaroAppSettings")->size(), 120u);
    EXPECT_EQ(fresh.ReadBinary("GraphFont")->size(), 92u);
    EXPECT_EQ(fresh.ReadBinary("ColumnInfo5")->size(), 12u);
}

struct WindowCase {
    const char* name;
    ByteBlock bytes;
    bool used;
};

class WindowBlockValidation : public SettingsStoreTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowBlockValidation, OnlyAnExactBlockIsUsed)
{
    backend_.WriteBinary("PDKovaroAppSettings", GetParam().bytes);
    const AppSettings s = Load();
    EXPECT_EQ(s.window.windowWidth, GetParam().used ? 1500 : 1200);
    EXPECT_EQ(s.window.windowHeight, GetParam().used ? 800 : 700);
}

ByteBlock Resized(ByteBlock b, size_t size)
{
    b.resize(size);
    return b;
}
ByteBlock WithWord(ByteBlock b, size_t offset, uint32_t value)
{
    WriteLe32(&b[offset], value);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WindowBlockValidation,
    ::testing::Values(WindowCase{"valid", ValidWindowBytes(1500, 800), true},
                      WindowCase{"short116", Resized(ValidWindowBytes(1500, 800), 116), false},
                      WindowCase{"long121", Resized(ValidWindowBytes(1500, 800), 121), false},
                      WindowCase{"empty", ByteBlock{}, false},
                      WindowCase{"signature", WithWord(ValidWindowBytes(1500, 800), 0, 0x5555AAAB), false},
                      WindowCase{"version", WithWord(ValidWindowBytes(1500, 800), 4, 257), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, WindowBlockOfAnotherKindIsIgnored)
{
    backend_.WriteString("PDKovaroAppSettings", "1500x800");
    EXPECT_EQ(Load().window, WindowBlock{});
}

TEST_F(SettingsStoreTest, WindowBlockLayoutIsLittleEndianAtItsOffsets)
{
    WindowBlock block;
    block.windowWidth = 0x01020304;
    block.listRowHeight = 150;
    block.SetListFont(FontDescription::DefaultGraphFont());
    const auto b = block.ToBytes();
    EXPECT_EQ(ReadLe32(&b[0]), 0x5555AAAAu);
    EXPECT_EQ(ReadLe32(&b[4]), 256u);
    EXPECT_EQ(b[8], 0x04);
    EXPECT_EQ(b[11], 0x01);
    EXPECT_EQ(ReadLe32(&b[12]), 700u);
    EXPECT_EQ(ReadLe32(&b[16]), 150u);
    EXPECT_EQ(ReadLe32(&b[20]), 100u);
    EXPECT_EQ(ReadLe32(&b[24]), 1u);
    EXPECT_EQ(ReadLe32(&b[28]), 16u);  // the font's height leads its description
    EXPECT_EQ(b[28 + 28], 'A');
}

TEST_F(SettingsStoreTest, DamagedListFontIsNotUsed)
{
    WindowBlock block;
    block.listFontPresent = true;  // flag set, description all zero
    const auto bytes = block.ToBytes();
    backend_.WriteBinary("PDKovaroAppSettings", ByteBlock(bytes.begin(), bytes.end()));
    const AppSettings s = Load();
    EXPECT_EQ(s.window.windowWidth, 1200);
    EXPECT_FALSE(s.window.ListFont());
}

struct IntegerCase {
    const char* key;
    int64_t stored;
    int64_t expected;
};

class IntegerValidation : public SettingsStoreTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerValidation, OutOfRangeFallsBackToTheDefault)
{
    backend_.WriteInteger(GetParam().key, GetParam().stored);
    const AppSettings s = Load();
    const std::string key = GetParam().key;
    const int64_t got = key == "RecordMaxFileSizeMB"            ? s.recordMaxFileSizeMb
                        : key == "RecordVbusSamplingIntervalMS" ? s.recordVbusSamplingIntervalMs
                        : key == "CtrlViewHeight"               ? s.ctrlViewHeight
                                                                : s.calRatios[0];
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, IntegerValidation,
                         ::testing::Values(IntegerCase{"RecordMaxFileSizeMB", 1, 1},
                                           IntegerCase{"RecordMaxFileSizeMB", 9999, 9999},
                                           IntegerCase{"RecordMaxFileSizeMB", 0, 100},
                                           IntegerCase{"RecordMaxFileSizeMB", 10000, 100},
                                           IntegerCase{"RecordMaxFileSizeMB", -3, 100},
                                           IntegerCase{"RecordVbusSamplingIntervalMS", 0, 0},
                                           IntegerCase{"RecordVbusSamplingIntervalMS", 300, 300},
                                           IntegerCase{"RecordVbusSamplingIntervalMS", 7, 10},
                                           IntegerCase{"RecordVbusSamplingIntervalMS", 1000 + (int64_t(1) << 32), 10},
                                           IntegerCase{"CtrlViewHeight", 120, 120},
                                           IntegerCase{"CtrlViewHeight", -1, 0},
                                           IntegerCase{"CalVbusVolRatio", -2000000, -2000000},
                                           IntegerCase{"CalVbusVolRatio", int64_t(1) << 40, 1000000}));

TEST_F(SettingsStoreTest, ValuesOfAnotherKindFallBackToTheirDefaults)
{
    backend_.WriteString("RecordMaxFileSizeMB", "250");
    backend_.WriteBinary("GraphShowPDPackets", ByteBlock{0});
    backend_.WriteInteger("RecordFileCaption", 5);
    backend_.WriteString("ColumnInfo2", "1,120,2");
    backend_.WriteInteger("GraphFont", 16);
    const AppSettings s = Load();
    EXPECT_EQ(s.recordMaxFileSizeMb, 100);
    EXPECT_TRUE(s.graphShowPdPackets);
    EXPECT_EQ(s.recordFileCaption, "RAViveriv");
    EXPECT_EQ(columns_[kColTimestamp], DefaultColumnInfo[kColTimestamp]);
    EXPECT_EQ(s.graphFont, FontDescription::DefaultGraphFont());
}

TEST_F(SettingsStoreTest, CaptionLongerThan64CharactersIsNotUsed)
{
    backend_.WriteString("RecordFileCaption", std::string(64, 'c'));
    EXPECT_EQ(Load().recordFileCaption, std::string(64, 'c'));
    backend_.WriteString("RecordFileCaption", std::string(65, 'c'));
    EXPECT_EQ(Load().recordFileCaption, "RAViveriv");
}

struct ColumnCase {
    const char* name;
    ByteBlock bytes;
    ColumnInfo expected;  // for column 21, default {1, 300, 24}
};

class ColumnInfoValues : public SettingsStoreTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnInfoValues, ReadsWhatIsThereAndDefaultsTheRest)
{
    backend_.WriteBinary("ColumnInfo21", GetParam().bytes);
    Load();
    EXPECT_EQ(columns_[kColDescription], GetParam().expected);
    EXPECT_EQ(columns_[kColNumber], DefaultColumnInfo[kColNumber]);
}

ByteBlock Words(std::initializer_list<uint32_t> words)
{
    ByteBlock b(words.size() * 4);
    size_t i = 0;
    for (uint32_t w : words)
        WriteLe32(&b[4 * i++], w);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ColumnInfoValues,
    ::testing::Values(ColumnCase{"full", Words({0, 250, 3}), {0, 250, 3}},
                      ColumnCase{"empty", ByteBlock{}, {1, 300, 24}},
                      ColumnCase{"oneField", Words({0}), {0, 300, 24}},
                      ColumnCase{"twoFields", Words({0, 77}), {0, 77, 24}},
                      ColumnCase{"elevenBytes", Resized(Words({0, 77, 5}), 11), {0, 77, 24}},
                      ColumnCase{"longer", Words({1, 90, 1, 99}), {1, 90, 1}},
                      ColumnCase{"negativeWidth", Words({1, uint32_t(-40), 2}), {1, 300, 2}},
                      ColumnCase{"hugeWidth", Words({1, 1000000, 2}), {1, 300, 2}},
                      ColumnCase{"orderOutside", Words({1, 90, 99}), {1, 90, 99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, GraphFontOfAnotherLengthIsArial16)
{
    FontDescription font = FontDescription::DefaultGraphFont();
    font.SetFaceNameUtf8("Courier");
    const auto bytes = font.ToBytes();
    backend_.WriteBinary("GraphFont", ByteBlock(bytes.begin(), bytes.end()));
    EXPECT_EQ(Load().graphFont.FaceNameUtf8(), "Courier");

    backend_.WriteBinary("GraphFont", ByteBlock(bytes.begin(), bytes.end() - 1));
    const FontDescription r = Load().graphFont;
    EXPECT_EQ(r.FaceNameUtf8(), "Arial");
    EXPECT_EQ(r.height, 16);
    EXPECT_EQ(r.weight, 0);
    EXPECT_FALSE(r.italic);
    EXPECT_EQ(r.charSet, FontDescription::kDefaultCharSet);
    EXPECT_EQ(r.quality, FontDescription::kLowestQuality);
}

TEST(FontDescription, RoundTripsAndRejectsUnusableBlocks)
{
    FontDescription font = FontDescription::DefaultGraphFont();
    font.SetFaceNameUtf8("Ünïcode ✓ 𝄞");
    font.underline = true;
    font.strikeOut = true;
    font.weight = 400;
    const auto bytes = font.ToBytes();
    const auto back = FontDescription::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, font);
    EXPECT_EQ(back->FaceNameUtf8(), "Ünïcode ✓ 𝄞");

    auto damaged = bytes;
    WriteLe32(&damaged[0], 0);  // height 0
    EXPECT_FALSE(FontDescription::FromBytes(damaged.data(), damaged.size()));
    damaged = bytes;
    WriteLe32(&damaged[16], 5000);  // weight beyond bold
    EXPECT_FALSE(FontDescription::FromBytes(damaged.data(), damaged.size()));
    damaged = bytes;
    damaged[28] = damaged[29] = 0;  // no face name
    EXPECT_FALSE(FontDescription::FromBytes(damaged.data(), damaged.size()));
    EXPECT_FALSE(FontDescription::FromBytes(nullptr, 92));
}

TEST(FontDescription, OverlongNameIsCutAndStaysTerminated)
{
    FontDescription font = FontDescription::DefaultGraphFont();
    font.SetFaceNameUtf8(std::string(40, 'x'));
    const auto bytes = font.ToBytes();
    EXPECT_EQ(bytes[90], 0);
    EXPECT_EQ(bytes[91], 0);
    const auto back = FontDescription::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->faceName.size(), 31u);

    // A stored name filling all 32 units without a terminator is read whole.
    auto full = bytes;
    full[90] = 'y';
    EXPECT_EQ(FontDescription::FromBytes(full.data(), full.size())->faceName.size(), 32u);
}

TEST(FontDescription, UnpairedSurrogateReadsAsReplacement)
{
    FontDescription font;
    font.faceName = {u'A', char16_t(0xD800), u'B'};
    EXPECT_EQ(font.FaceNameUtf8(), "A\xEF\xBF\xBD" "B");
}

}  // namespace
}  // namespace kovaro
