#pragma once
// The look of the graph: colours, area switches and curve widths, each kept
// as an integer under its own key of the application's settings section.
#include <array>
#include <cstdint>

#include "app/settings_backend.h"

namespace kovaro {

// Colours are stored as 0x00BBGGRR, red in the low byte.
using Colour = uint32_t;
constexpr Colour RgbColour(uint8_t r, uint8_t g, uint8_t b) { return Colour(r) | Colour(g) << 8 | Colour(b) << 16; }
constexpr uint8_t RedOf(Colour c) { return uint8_t(c); }
constexpr uint8_t GreenOf(Colour c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(Colour c) { return uint8_t(c >> 16); }

enum class GraphColour : uint8_t {
    GraphBG, Graph, VBusVol, CC1Vol, CC2Vol, VolBG, VolAxis, VBusCurr, CC1Curr, CC2Curr, CurrBG, CurrAxis,
    VBusWatt, CC1Watt, CC2Watt, WattBG, WattAxis, TimeAxis, vRdUSB, vRd15, vRd30, PDBG, Cursor, MarkerO, MarkerX,
    Count
};

enum class GraphSwitch : uint8_t {
    VolBG, CurrBG, WattBG, vRdUSB, vRd15, vRd30, PDBG, TimeAxis, VolAxis, CurrAxis, WattAxis, PDButtons, Count
};

// The nine curves; also the order of the width keys.
enum class CurveId : uint8_t { VbusVolt, Cc1Volt, Cc2Volt, VbusCurr, Cc1Curr, Cc2Curr, VbusWatt, Cc1Watt, Cc2Watt, Count };

inline constexpr size_t kGraphColourCount = size_t(GraphColour::Count);
inline constexpr size_t kGraphSwitchCount = size_t(GraphSwitch::Count);
inline constexpr size_t kCurveCount = size_t(CurveId::Count);
inline constexpr int32_t kMinCurveWidth = 1;
inline constexpr int32_t kMaxCurveWidth = 5;

struct DrawingSettings {
    std::array<Colour, kGraphColourCount> colours;
    std::array<bool, kGraphSwitchCount> switches;
    std::array<int32_t, kCurveCount> widths;

    DrawingSettings();  // the defaults

    Colour Of(GraphColour c) const { return colours[size_t(c)]; }
    bool On(GraphSwitch s) const { return switches[size_t(s)]; }
    int32_t Width(CurveId c) const { return widths[size_t(c)]; }

    friend bool operator==(const DrawingSettings&, const DrawingSettings&) = default;

    // Reads every key; a missing value, a colour beyond 24 bits or a width
    // outside 1 to 5 takes its default.
    static DrawingSettings Load(const SettingsBackend& backend);
    void Save(SettingsBackend& backend) const;
};

// Keys and defaults, for the settings dialog and the tests.
struct ColourKey {
    const char* key;
    Colour defaultValue;
};
struct SwitchKey {
    const char* key;
    bool defaultValue;
};
struct WidthKey {
    const char* key;
    int32_t defaultValue;
};
const std::array<ColourKey, kGraphColourCount>& ColourKeys();
const std::array<SwitchKey, kGraphSwitchCount>& SwitchKeys();
const std::array<WidthKey, kCurveCount>& WidthKeys();

}  // namespace kovaro
