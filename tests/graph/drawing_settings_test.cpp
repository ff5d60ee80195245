#include <gtest/gtest.h>

#include "graph/drawing_settings.h"

namespace kovaro {
namespace {

TEST(DrawingSettings, EmptyStoreGivesTheDefaults)
{
    MemorySettingsBackend backend;
    const DrawingSettings s = DrawingSettings::Load(backend);
    EXPECT_EQ(s.Of(GraphColour::GraphBG), RgbColour(0, 0, 0));
    EXPECT_EQ(s.Of(GraphColour::Graph), RgbColour(255, 255, 255));
    EXPECT_EQ(s.Of(GraphColour::VBusVol), RgbColour(255, 0, 0));
    EXPECT_EQ(s.Width(CurveId::VbusVolt), 3);
    EXPECT_EQ(s.Of(GraphColour::VBusCurr), RgbColour(0, 0, 255));
    EXPECT_EQ(s.Width(CurveId::VbusCurr), 3);
    EXPECT_EQ(s.Of(GraphColour::VBusWatt), RgbColour(255, 165, 0));
    EXPECT_EQ(s.Width(CurveId::VbusWatt), 1);
    EXPECT_FALSE(s.On(GraphSwitch::PDButtons));
    EXPECT_TRUE(s.On(GraphSwitch::WattAxis));
    EXPECT_EQ(ColourKeys().size() + SwitchKeys().size() + WidthKeys().size(), 46u);
}

TEST(DrawingSettings, StoredValuesRoundTripAndDamagedOnesFallBack)
{
    MemorySettingsBackend backend;
    DrawingSettings s;
    s.colours[size_t(GraphColour::CC1Curr)] = RgbColour(1, 2, 3);
    s.switches[size_t(GraphSwitch::PDButtons)] = true;
    s.widths[size_t(CurveId::Cc2Watt)] = 5;
    s.Save(backend);
    EXPECT_EQ(backend.Size(), 46u);
    EXPECT_EQ(DrawingSettings::Load(backend), s);

    backend.WriteInteger("ColorCC1Curr", 0x01000000);
    backend.WriteInteger("ColorGraph", -1);
    backend.WriteInteger("CC2WattBold", 0);
    backend.WriteInteger("VBusVolBold", 6);
    backend.WriteInteger("PDButtonsEnabled", 7);
    backend.WriteString("CC1VolBold", "2");
    const DrawingSettings read = DrawingSettings::Load(backend);
    const DrawingSettings defaults;
    EXPECT_EQ(read.Of(GraphColour::CC1Curr), defaults.Of(GraphColour::CC1Curr));
    EXPECT_EQ(read.Of(GraphColour::Graph), defaults.Of(GraphColour::Graph));
    EXPECT_EQ(read.Width(CurveId::Cc2Watt), 1);
    EXPECT_EQ(read.Width(CurveId::VbusVolt), 3);
    EXPECT_EQ(read.Width(CurveId::Cc1Volt), 1);
    EXPECT_TRUE(read.On(GraphSwitch::PDButtons));
}

}  // namespace
}  // namespace kovaro
