#include "graph/drawing_settings.h"

namespace kovaro {

namespace {

// In the order of GraphColour, GraphSwitch and CurveId.
constexpr std::array<ColourKey, kGraphColourCount> kColours{{
    {"ColorGraphBG", 0},
    {"ColorGraph", 16777215},
    {"ColorVBusVol", 255},
    {"ColorCC1Vol", 65280},
    {"ColorCC2Vol", 65535},
    {"ColorVolBG", 3289600},
    {"ColorVolAxis", 180},
    {"ColorVBusCurr", 16711680},
    {"ColorCC1Curr", 16776960},
    {"ColorCC2Curr", 16711935},
    {"ColorCurrBG", 12850},
    {"ColorCurrAxis", 11796480},
    {"ColorVBusWatt", 42495},
    {"ColorCC1Watt", 13158400},
    {"ColorCC2Watt", 13107400},
    {"ColorWattBG", 3276850},
    {"ColorWattAxis", 21120},
    {"ColorTimeAxis", 6579300},
    {"ColorvRdUSB", 1978930},
    {"ColorvRd15", 3284530},
    {"ColorvRd30", 1978910},
    {"ColorPDBG", 1973790},
    {"ColorCursor", 16777215},
    {"ColorMarkerO", 13158600},
    {"ColorMarkerX", 16776960},
}};

constexpr std::array<SwitchKey, kGraphSwitchCount> kSwitches{{
    {"VolBGEnabled", true},
    {"CurrBGEnabled", true},
    {"WattBGEnabled", true},
    {"vRdUSBBGEnabled", true},
    {"vRd15BGEnabled", true},
    {"vRd30BGEnabled", true},
    {"PDBGEnabled", true},
    {"TimeAxisEnabled", true},
    {"VolAxisEnabled", true},
    {"CurrAxisEnabled", true},
    {"WattAxisEnabled", true},
    {"PDButtonsEnabled", false},
}};

constexpr std::array<WidthKey, kCurveCount> kWidths{{
    {"VBusVolBold", 3},
    {"CC1VolBold", 1},
    {"CC2VolBold", 1},
    {"VBusCurrBold", 3},
    {"CC1CurrBold", 1},
    {"CC2CurrBold", 1},
    {"VBusWattBold", 1},
    {"CC1WattBold", 1},
    {"CC2WattBold", 1},
}};

constexpr int64_t kMaxColour = 0x00FFFFFF;

}  // namespace

const std::array<ColourKey, kGraphColourCount>& ColourKeys() { return kColours; }
const std::array<SwitchKey, kGraphSwitchCount>& SwitchKeys() { return kSwitches; }
const std::array<WidthKey, kCurveCount>& WidthKeys() { return kWidths; }

DrawingSettings::DrawingSettings()
{
    for (size_t i = 0; i < kGraphColourCount; ++i)
        colours[i] = kColours[i].defaultValue;
    for (size_t i = 0; i < kGraphSwitchCount; ++i)
        switches[i] = kSwitches[i].defaultValue;
    for (size_t i = 0; i < kCurveCount; ++i)
        widths[i] = kWidths[i].defaultValue;
}

DrawingSettings DrawingSettings::Load(const SettingsBackend& backend)
{
    DrawingSettings s;
    for (size_t i = 0; i < kGraphColourCount; ++i)
        if (const auto v = backend.ReadInteger(kColours[i].key); v && *v >= 0 && *v <= kMaxColour)
            s.colours[i] = Colour(*v);
    for (size_t i = 0; i < kGraphSwitchCount; ++i)
        if (const auto v = backend.ReadInteger(kSwitches[i].key))
            s.switches[i] = *v != 0;
    for (size_t i = 0; i < kCurveCount; ++i)
        if (const auto v = backend.ReadInteger(kWidths[i].key); v && *v >= kMinCurveWidth && *v <= kMaxCurveWidth)
            s.widths[i] = int32_t(*v);
    return s;
}

void DrawingSettings::Save(SettingsBackend& backend) const
{
    for (size_t i = 0; i < kGraphColourCount; ++i)
        backend.WriteInteger(kColours[i].key, colours[i]);
    for (size_t i = 0; i < kGraphSwitchCount; ++i)
        backend.WriteInteger(kSwitches[i].key, switches[i] ? 1 : 0);
    for (size_t i = 0; i < kCurveCount; ++i)
        backend.WriteInteger(kWidths[i].key, widths[i]);
}

}  // namespace kovaro
