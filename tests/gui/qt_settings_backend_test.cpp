#include "app/qt/qt_settings_backend.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/settings_store.h"

namespace kovaro {
namespace {

class QtSettingsBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString File() const { return dir_.path() + "/Kovaro.ini"; }

    QTemporaryDir dir_;
};

TEST_F(QtSettingsBackendTest, ValuesRoundTripThroughTheFile)
{
    {
        QtSettingsBackend backend(File(), "PDKVRAPP");
        backend.WriteInteger("RecordMaxFileSizeMB", 250);
        backend.WriteString("RecordFileCaption", "bench, \"quoted\" / x");
        backend.WriteBinary("GraphFont", ByteBlock{0, 1, 2, 255});
        backend.Flush();
    }
    QtSettingsBackend backend(File(), "PDKVRAPP");
    EXPECT_EQ(backend.ReadInteger("RecordMaxFileSizeMB"), 250);
    EXPECT_EQ(backend.ReadString("RecordFileCaption"), "bench, \"quoted\" / x");
    EXPECT_EQ(backend.ReadBinary("GraphFont"), (ByteBlock{0, 1, 2, 255}));
    EXPECT_FALSE(backend.ReadInteger("Missing"));
    // The keys live in their section.
    QSettings raw(File(), QSettings::IniFormat);
    EXPECT_TRUE(raw.contains("PDKVRAPP/RecordMaxFileSizeMB"));
    EXPECT_FALSE(raw.contains("RecordMaxFileSizeMB"));
}

TEST_F(QtSettingsBackendTest, ForeignValuesReadAsNothing)
{
    {
        QSettings raw(File(), QSettings::IniFormat);
        raw.setValue("PDKVRAPP/RecordMaxFileSizeMB", "lots");
        raw.setValue("PDKVRAPP/CtrlViewHeight", "12abc");
        raw.setValue("PDKVRAPP/RecordFileCaption", QStringList{"a", "b"});
        raw.setValue("PDKVRAPP/PDKovaroAppSettings", "not bytes");
        raw.setValue("PDKVRAPP/GraphShowPlots", " 1 ");
        raw.sync();
    }
    QtSettingsBackend backend(File(), "PDKVRAPP");
    EXPECT_FALSE(backend.ReadInteger("RecordMaxFileSizeMB"));
    EXPECT_FALSE(backend.ReadInteger("CtrlViewHeight"));
    EXPECT_FALSE(backend.ReadString("RecordFileCaption"));
    EXPECT_FALSE(backend.ReadBinary("PDKovaroAppSettings"));
    EXPECT_EQ(backend.ReadInteger("GraphShowPlots"), 1);

    SettingsStore store(backend, (dir_.path() + "/Documents/QTX5R8").toStdString());
    AppSettings settings;
    ColumnTable columns{};
    store.Load(settings, columns);
    EXPECT_EQ(settings.recordMaxFileSizeMb, 100);
    EXPECT_EQ(settings.ctrlViewHeight, 0);
    EXPECT_EQ(settings.recordFileCaption, "RAViveriv");
    EXPECT_EQ(settings.window, WindowBlock{});
    EXPECT_TRUE(settings.graphShowPlots);
}

TEST_F(QtSettingsBackendTest, WholeStoreRoundTrips)
{
    AppSettings settings;
    ColumnTable columns = DefaultColumnInfo;
    {
        QtSettingsBackend backend(File(), "PDKVRAPP");
        SettingsStore store(backend, dir_.path().toStdString());
        store.Load(settings, columns);
        settings.window.windowWidth = 1400;
        settings.recordFileFolder = "/data/Kovaro captures";
        settings.calRatios[3] = 999000;
        columns[kColIdleTime] = {1, 111, 1};
        store.Save(settings, columns);
    }
    QtSettingsBackend backend(File(), "PDKVRAPP");
    SettingsStore store(backend, dir_.path().toStdString());
    AppSettings loaded;
    ColumnTable loadedColumns{};
    store.Load(loaded, loadedColumns);
    EXPECT_EQ(loaded.window, settings.window);
    EXPECT_EQ(loaded.recordFileFolder, "/data/Kovaro captures");
    EXPECT_EQ(loaded.calRatios, settings.calRatios);
    EXPECT_EQ(loadedColumns, columns);
    EXPECT_EQ(loaded.graphFont, FontDescription::DefaultGraphFont());
}

}  // namespace
}  // namespace kovaro
