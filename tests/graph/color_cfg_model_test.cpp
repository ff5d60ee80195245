/*
 * Exercises the model behind the colour settings: a table of rows and an editable copy of colours,
 * switches and curve widths. Load fills the copy from a settings backend, the setters change only
 * the copy, and Save writes it back. Several tests read the backend again through DrawingSettings,
 * which shows what the graph itself would use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graph/color_cfg_model.h"

namespace kovaro {
namespace {

TEST(ColorCfgModel, RowsNameEveryColourOnceAndEverySwitchAndWidthButTheButtons)
{
    std::set<GraphColour> colours;
    std::set<GraphSwitch> switches;
    std::set<CurveId> widths;
    int perColumn[ColorCfgModel::kColumns] = {};
    for (const ColorCfgRow& row : ColorCfgModel::Rows()) {
        // The insert reports false for a colour that is already there, so a repeated row fails
        // under its own label.
        EXPECT_TRUE(colours.insert(row.colour).second) << row.label;
        EXPECT_FALSE(row.enabled && row.width) << row.label;
        if (row.enabled)
            switches.insert(*row.enabled);
        if (row.width)
            widths.insert(*row.width);
        // Must stop the test on failure, because the column is used as an index into perColumn
        // just below.
        ASSERT_GE(row.column, 0);
        ASSERT_LT(row.column, ColorCfgModel::kColumns);
        ++perColumn[row.column];
        EXPECT_EQ(row.hidden, std::string(row.label) == "Graph") << row.label;
    }
    EXPECT_EQ(colours.size(), kGraphColourCount);
    EXPECT_EQ(switches.size(), kGraphSwitchCount - 1);  // the PD buttons have their own check box
    EXPECT_FALSE(switches.count(GraphSwitch::PDButtons));
    EXPECT_EQ(widths.size(), kCurveCount);
    // 11, 9 and 5 make 25 rows. As each row names a colour of its own, this is also the number of
    // colours.
    EXPECT_EQ(perColumn[0], 11);
    EXPECT_EQ(perColumn[1], 9);
    EXPECT_EQ(perColumn[2], 5);
}

TEST(ColorCfgModel, AnEmptyStoreOpensWithTheDefaultsAndOkStoresAllKeys)
{
    MemorySettingsBackend backend;
    const ColorCfgModel m = ColorCfgModel::Load(backend);
    EXPECT_EQ(m.ColourOf(GraphColour::GraphBG), RgbColour(0, 0, 0));
    EXPECT_EQ(m.WidthItem(CurveId::VbusVolt), 2);
    EXPECT_EQ(m.WidthItem(CurveId::Cc1Volt), 0);
    EXPECT_TRUE(m.On(GraphSwitch::WattAxis));
    EXPECT_FALSE(m.On(GraphSwitch::PDButtons));
    m.Save(backend);
    EXPECT_EQ(backend.Size(), 46u);
    EXPECT_EQ(DrawingSettings::Load(backend), DrawingSettings());
}

TEST(ColorCfgModel, ChangesReachTheStoreOnlyThroughSave)
{
    MemorySettingsBackend backend;
    ColorCfgModel m = ColorCfgModel::Load(backend);
    m.SetColour(GraphColour::CC1Curr, RgbColour(10, 20, 30));
    m.SetOn(GraphSwitch::VolBG, false);
    m.SetWidthItem(CurveId::Cc2Watt, 4);
    EXPECT_EQ(backend.Size(), 0u);
    m.Save(backend);
    const DrawingSettings s = DrawingSettings::Load(backend);
    EXPECT_EQ(s.Of(GraphColour::CC1Curr), RgbColour(10, 20, 30));
    EXPECT_FALSE(s.On(GraphSwitch::VolBG));
    // A width item counts from zero while the stored width counts from one, so item 4 is stored as
    // 5 and reads back as item 4.
    EXPECT_EQ(s.Width(CurveId::Cc2Watt), 5);
    EXPECT_EQ(ColorCfgModel::Load(backend).WidthItem(CurveId::Cc2Watt), 4);
}

TEST(ColorCfgModel, AStoredWidthOutOfRangeSelectsNothingAndOkStoresZero)
{
    MemorySettingsBackend backend;
    for (const int64_t stored : {0, 6, -3, 1000}) {
        backend.WriteInteger("CC1CurrBold", stored);
        const ColorCfgModel m = ColorCfgModel::Load(backend);
        EXPECT_EQ(m.WidthItem(CurveId::Cc1Curr), ColorCfgModel::kNoWidth) << stored;
        m.Save(backend);
        EXPECT_EQ(backend.ReadInteger("CC1CurrBold"), 0) << stored;
        // The graph keeps drawing such a curve at its default width.
        EXPECT_EQ(DrawingSettings::Load(backend).Width(CurveId::Cc1Curr), 1) << stored;
    }
    // The setter applies the same limits as loading: items run from 0 to 4, which makes 5 the
    // first one beyond the end.
    ColorCfgModel m = ColorCfgModel::Load(backend);
    for (const int item : {-5, 5, 99}) {
        m.SetWidthItem(CurveId::VbusVolt, item);
        EXPECT_EQ(m.WidthItem(CurveId::VbusVolt), ColorCfgModel::kNoWidth) << item;
    }
}

TEST(ColorCfgModel, DefaultsTurnTheWattageGridToItsLabelledLinesAndKeepThePdButtons)
{
    MemorySettingsBackend backend;
    ColorCfgModel m = ColorCfgModel::Load(backend);
    m.SetColour(GraphColour::VBusVol, RgbColour(1, 1, 1));
    m.SetWidthItem(CurveId::VbusVolt, ColorCfgModel::kNoWidth);
    // Puts each switch opposite to what is expected after SetDefaults, except PDButtons. That one
    // is on beforehand and still on afterwards, which shows it is left alone.
    for (size_t i = 0; i < kGraphSwitchCount; ++i)
        m.SetOn(GraphSwitch(i), GraphSwitch(i) == GraphSwitch::PDButtons);
    m.SetDefaults();
    EXPECT_EQ(m.ColourOf(GraphColour::VBusVol), RgbColour(255, 0, 0));
    EXPECT_EQ(m.WidthItem(CurveId::VbusVolt), 2);
    EXPECT_EQ(m.WidthItem(CurveId::VbusCurr), 2);
    EXPECT_EQ(m.WidthItem(CurveId::VbusWatt), 0);
    for (size_t i = 0; i < kGraphSwitchCount; ++i) {
        const GraphSwitch s = GraphSwitch(i);
        // This is not the state loaded from an empty store, where WattAxis is on and PDButtons is
        // off.
        EXPECT_EQ(m.On(s), s != GraphSwitch::WattAxis) << SwitchKeys()[i].key;
    }
    m.Save(backend);
    EXPECT_EQ(backend.ReadInteger("WattAxisEnabled"), 0);
    EXPECT_EQ(backend.ReadInteger("PDButtonsEnabled"), 1);
}

TEST(ColorCfgModel, ColoursKeepTwentyFourBits)
{
    // The backend is a temporary that is gone after this statement, so the model has to hold its
    // own values.
    ColorCfgModel m = ColorCfgModel::Load(MemorySettingsBackend());
    m.SetColour(GraphColour::MarkerX, 0xFF123456);
    // The top byte is dropped and the lower three stay: 0xFF123456 becomes 0x00123456.
    EXPECT_EQ(m.ColourOf(GraphColour::MarkerX), 0x00123456u);
}

}  // namespace
}  // namespace kovaro
