#include <gtest/gtest.h>

#include <filesystem>

#include "app/about_model.h"
#include "app/app_command_line.h"
#include "app/calibration_model.h"
#include "app/command_table.h"
#include "app/record_file_settings_model.h"
#include "app/record_settings_model.h"
#include "app/vbus_direction_model.h"
#include "tests/capture/record_file_test_dir.h"

namespace kovaro {
namespace {

TEST(RecordSettingsModel, StoredIntervalsPickTheFirstChoiceAtLeastAsLong)
{
    const struct {
        int32_t stored;
        const char* shown;
        int32_t confirmed;
    } cases[] = {{0, "1ms", 1},     {1, "1ms", 1},       {2, "2ms", 2},       {4, "5ms", 5},
                 {7, "10ms", 10},   {10, "10ms", 10},    {11, "20ms", 20},    {301, "500ms", 500},
                 {500, "500ms", 500}, {501, "1000ms", 1000}, {5000, "1000ms", 1000}};
    for (const auto& c : cases) {
        AppSettings s;
        s.recordVbusSamplingIntervalMs = c.stored;
        const RecordSettingsModel m = RecordSettingsModel::From(s);
        EXPECT_EQ(SamplingIntervalLabel(m.intervalIndex), c.shown) << c.stored;
        m.ApplyTo(s);
        EXPECT_EQ(s.recordVbusSamplingIntervalMs, c.confirmed) << c.stored;
    }
}

TEST(RecordSettingsModel, PacketLimitRangeAndDefaults)
{
    AppSettings s;
    RecordSettingsModel m = RecordSettingsModel::From(s);
    EXPECT_EQ(m.maxPdCount, 99999);
    EXPECT_EQ(m.maxVbusCount, 9999999);
    for (int64_t bad : {int64_t(0), int64_t(99), int64_t(100001)}) {
        m.maxPdCount = bad;
        EXPECT_EQ(m.Validate(), "Enter an integer between 100 and 100000.") << bad;
    }
    for (int64_t good : {int64_t(100), int64_t(100000)}) {
        m.maxPdCount = good;
        EXPECT_FALSE(m.Validate()) << good;
    }
    m.intervalIndex = 0;
    m.stopOnOverflow = m.pdAutoRemove = m.vbusAutoRemove = true;
    m.ApplyTo(s);
    EXPECT_TRUE(s.recordCaptureFullStop && s.recordPdPacketAutoRemove && s.recordVbusInfoAutoRemove);
    EXPECT_EQ(s.recordMaxPdPacketCount, 100000);
    m.LoadDefault();
    EXPECT_EQ(m.intervalIndex, 4);
    EXPECT_EQ(m.maxPdCount, 99999);
    EXPECT_EQ(m.maxVbusCount, 9999999);
    EXPECT_FALSE(m.stopOnOverflow || m.pdAutoRemove || m.vbusAutoRemove);
}

class RecordFileSettingsModelTest : public RecordFileTest {
protected:
    RecordFileSettingsModel Model()
    {
        AppSettings s;
        s.recordFileFolder = dir_.string();
        return RecordFileSettingsModel(s, (dir_ / "default").string());
    }
    static constexpr RecordTime kTime{2024, 3, 7, 9, 5, 2};
};

TEST_F(RecordFileSettingsModelTest, PreviewFollowsTimestampAndMultipleFiles)
{
    RecordFileSettingsModel m = Model();
    m.TakeTime(kTime);
    EXPECT_EQ(m.Preview(), "RAViveriv.kvr");
    m.SetMultipleFiles(true);
    EXPECT_EQ(m.Preview(), "RAViveriv_0001.kvr");
    m.SetAppendTimestamp(true, RecordTime{2024, 12, 31, 23, 59, 58});
    EXPECT_EQ(m.BaseName(), "RAViveriv_20241231-235958");
    EXPECT_EQ(m.Preview(), "RAViveriv_20241231-235958_0001.kvr");
}

TEST_F(RecordFileSettingsModelTest, CaptionRefusesForbiddenCharactersAndLength)
{
    RecordFileSettingsModel m = Model();
    EXPECT_TRUE(m.SetCaption("bench"));
    for (const char* bad : {"be/nch", "a\\b", "c:", "*", "?", "\"", "<", ">", "|"}) {
        EXPECT_FALSE(m.SetCaption(bad)) << bad;
        EXPECT_EQ(m.Caption(), "bench");
    }
    EXPECT_TRUE(m.SetCaption(std::string(64, 'x')));
    EXPECT_FALSE(m.SetCaption(std::string(65, 'x')));
    EXPECT_EQ(m.Caption(), std::string(64, 'x'));
}

TEST_F(RecordFileSettingsModelTest, ValidationMessagesInOrder)
{
    RecordFileSettingsModel m = Model();
    EXPECT_FALSE(m.Validate());
    m.SetMaxFileSizeMb(0);
    EXPECT_EQ(m.Validate(), "Enter an integer between 1 and 9999.");
    m.SetMaxFileSizeMb(10000);
    EXPECT_EQ(m.Validate(), "Enter an integer between 1 and 9999.");
    m.SetMaxFileSizeMb(9999);
    ASSERT_TRUE(m.SetCaption(""));
    EXPECT_EQ(m.Validate(), "Enter Filename.");
    ASSERT_TRUE(m.SetCaption("ok"));
    m.SetFolder((dir_ / "missing").string());
    EXPECT_EQ(m.Validate(), kFolderNotWritableText);
    m.SetFolder("");
    EXPECT_EQ(m.Validate(), kFolderNotWritableText);
}

TEST_F(RecordFileSettingsModelTest, WritableCheckLeavesNoFileBehind)
{
    EXPECT_TRUE(IsWritableFolder(dir_.string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / kWritableTestFileName));
    EXPECT_FALSE(IsWritableFolder((dir_ / "nowhere").string()));
    EXPECT_FALSE(IsWritableFolder(""));
}

TEST_F(RecordFileSettingsModelTest, DefaultsAndApply)
{
    RecordFileSettingsModel m = Model();
    ASSERT_TRUE(m.SetCaption("x"));
    m.SetMultipleFiles(true);
    m.SetDoNotAskAgain(true);
    m.SetMaxFileSizeMb(5);
    m.LoadDefaults();
    EXPECT_EQ(m.Caption(), "RAViveriv");
    EXPECT_FALSE(m.MultipleFiles() || m.AppendTimestamp() || m.DoNotAskAgain());
    EXPECT_EQ(m.MaxFileSizeMb(), 100);
    EXPECT_EQ(m.Folder(), (dir_ / "default").string());

    ASSERT_TRUE(m.SetCaption("bench"));
    m.SetMultipleFiles(true);
    m.SetMaxFileSizeMb(7);
    AppSettings s;
    m.ApplyTo(s);
    EXPECT_EQ(s.recordFileCaption, "bench");
    EXPECT_TRUE(s.recordMultiCaptureFile);
    EXPECT_EQ(s.recordMaxFileSizeMb, 7);
    EXPECT_EQ(s.recordFileFolder, (dir_ / "default").string());
}

TEST(CalibrationModel, RatioRoundsUpToAHundred)
{
    EXPECT_EQ(CalibrationRatio(5000, 4987), 1002700);
    EXPECT_EQ(CalibrationRatio(5000, 5000), 1000000);
    EXPECT_EQ(CalibrationRatio(1000, 3000), 333400);
    EXPECT_FALSE(CalibrationRatio(5000, 0));
}

TEST(CalibrationModel, StartResetAndTexts)
{
    CalRatios ratios = kUnityCalRatios;
    ratios[kCalCc1Mv] = 1234567;
    CalibrationModel m(ratios);
    LiveReadings raw;
    raw.vbusMv = 4987;
    raw.vbusMa = -2000;
    m.Prefill(raw);
    EXPECT_EQ(m.VoltageInput(), "4987");
    EXPECT_EQ(m.CurrentInput(), "2000");

    CalibrationTexts closed = m.Texts(false, raw);
    EXPECT_EQ(closed.rawVoltage, "");
    EXPECT_FALSE(closed.voltageStartEnabled || closed.currentStartEnabled);
    EXPECT_EQ(closed.voltageRatio, "Calibration ratio : 1.0000");

    m.SetVoltageInput("5000");
    m.StartVoltage(false, raw);  // nothing without a device
    EXPECT_EQ(m.Ratios()[kCalVbusMv], 1000000);
    m.StartVoltage(true, raw);
    EXPECT_EQ(m.Ratios()[kCalVbusMv], 1002700);
    m.SetCurrentInput("2100");
    m.StartCurrent(true, raw);
    EXPECT_EQ(m.Ratios()[kCalVbusMa], 1050000);
    EXPECT_EQ(m.Ratios()[kCalCc1Mv], 1234567);  // the others stay as they were

    const CalibrationTexts open = m.Texts(true, raw);
    EXPECT_EQ(open.rawVoltage, "4987 [mV]");
    EXPECT_EQ(open.calVoltage, "5000 [mV]");
    EXPECT_EQ(open.rawCurrent, "2000 [mA]");
    EXPECT_EQ(open.calCurrent, "2100 [mA]");
    EXPECT_EQ(open.voltageRatio, "Calibration ratio : 1.0027");
    EXPECT_TRUE(open.voltageStartEnabled && open.currentStartEnabled);

    m.SetCurrentInput("");
    EXPECT_FALSE(m.Texts(true, raw).currentStartEnabled);
    raw.vbusMa = 0;
    m.SetCurrentInput("100");
    m.StartCurrent(true, raw);  // a zero reading changes nothing
    EXPECT_EQ(m.Ratios()[kCalVbusMa], 1050000);
    m.ResetVoltage();
    m.ResetCurrent();
    EXPECT_EQ(m.Ratios()[kCalVbusMv], 1000000);
    EXPECT_EQ(m.Ratios()[kCalVbusMa], 1000000);
}

TEST(AboutModel, Texts)
{
    const struct {
        const char* fw;
        bool refused;
        const char* serial;
        const char* fwText;
        const char* serialText;
        bool update;
    } cases[] = {
        {"", false, "", "Not Connected", "Serial Number is not assigned.", true},
        {"1.03", false, "ABC", "FW Ver : 1.03", "Serial Number : ABC", true},
        {"0.92", true, "", "FW Ver : 0.92 (Invalid FW Version)", "Serial Number is not assigned.", false},
        {"0.91", true, "S", "FW Ver : 0.91 (Invalid FW Version)", "Serial Number : S", false},
    };
    for (const auto& c : cases) {
        const AboutTexts t = AboutTextsOf(c.fw, c.refused, c.serial);
        EXPECT_EQ(t.firmware, c.fwText);
        EXPECT_EQ(t.serial, c.serialText);
        EXPECT_EQ(t.updateModeEnabled, c.update) << c.fw;
    }
}

TEST(VbusDirectionModel, KeepsTheHiddenBoxAndSaysWhetherTheDirectionChanged)
{
    AppSettings s;
    s.vbusCurrDirCfgDoNotAskAgain = true;
    VbusDirectionModel m = VbusDirectionModel::From(s);
    EXPECT_FALSE(m.receptacleToPlug);
    EXPECT_FALSE(m.ApplyTo(s));
    m.receptacleToPlug = true;
    EXPECT_TRUE(m.ApplyTo(s));
    EXPECT_TRUE(s.vbusCurrDirReverse);
    EXPECT_TRUE(s.vbusCurrDirCfgDoNotAskAgain);
}

TEST(AppCommandLine, DeviceAndFile)
{
    const struct {
        std::vector<std::string> args;
        const char* device;
        const char* file;
        bool error;
        bool newWindow = false;
    } cases[] = {
        {{}, "usb", "", false},
        {{"a.kvr"}, "usb", "a.kvr", false},
        {{"--device", "sim", "a.kvr"}, "sim", "a.kvr", false},
        {{"a.kvr", "--device=sim:vdm"}, "sim:vdm", "a.kvr", false},
        {{"--new-window", "a.kvr"}, "usb", "a.kvr", false, true},
        {{"--device"}, "usb", "", true},
        {{"--bogus"}, "usb", "", true},
        {{"--new-windows"}, "usb", "", true},
    };
    for (const auto& c : cases) {
        const AppCommandLine line = ParseAppCommandLine(c.args);
        EXPECT_EQ(line.device, c.device);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(!line.error.empty(), c.error);
        EXPECT_EQ(line.newWindow, c.newWindow);
    }
}

TEST(CommandTable, CcInjectionItemsMapToLineAndTermination)
{
    const uint8_t codes[] = {0, 3, 4, 5, 2, 1};
    for (int i = 0; i < 12; ++i) {
        const auto cc = CcInjectionOf(kCmdCcInjectionFirst + i);
        ASSERT_TRUE(cc);
        EXPECT_EQ(cc->line, i / 6);
        EXPECT_EQ(cc->termination, codes[i % 6]);
    }
    EXPECT_FALSE(CcInjectionOf(kCmdCcInjectionFirst - 1));
    EXPECT_FALSE(CcInjectionOf(kCmdCcInjectionLast + 1));
}

TEST(CommandTable, AnOpenExportWindowKeepsTheCaptureAsItIs)
{
    FrameState exporting{false, true, true, false, true, true, true};
    for (int id : {kCmdFileNew, kCmdFileOpen, kCmdRecentFile, kCmdFileSave, kCmdFileSaveAs, kCmdFileExport,
                   kCmdFileStitch, kCmdRecordSettings, kCmdRecordFileSettings, kCmdCalibration, kCmdRecordRun,
                   kCmdRecordClear})
        EXPECT_FALSE(CommandEnabled(id, exporting)) << id;
    for (int id : {kCmdVbusCurrentDirection, kCmdFind, kCmdAbout, kCmdAppExit, kCmdCcInjectionFirst})
        EXPECT_TRUE(CommandEnabled(id, exporting)) << id;
    exporting.exportWindowOpen = false;
    for (int id : {kCmdFileOpen, kCmdFileExport, kCmdFileStitch, kCmdRecordRun, kCmdRecordClear})
        EXPECT_TRUE(CommandEnabled(id, exporting)) << id;
}

TEST(CommandTable, RecordingDisablesTheSettingsButNotTheDirection)
{
    FrameState recording{true, true, false, true, true};
    for (int id : {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdFileSaveAs, kCmdFileExport, kCmdFileStitch,
                   kCmdRecordSettings, kCmdRecordFileSettings, kCmdCalibration, kCmdRecordRun})
        EXPECT_FALSE(CommandEnabled(id, recording)) << id;
    for (int id : {kCmdVbusCurrentDirection, kCmdRecordStop, kCmdRecordClear, kCmdAbout, kCmdCcInjectionFirst})
        EXPECT_TRUE(CommandEnabled(id, recording)) << id;
    EXPECT_FALSE(CommandEnabled(kCmdEnterUpdateMode, recording));  // no menu item
}

}  // namespace
}  // namespace kovaro
