#pragma once
// The "Graph Drawing Setting" dialog without its widgets: the colours,
// switches and widths it edits, its layout of named rows, its defaults
// button and what OK stores.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "graph/drawing_settings.h"

namespace kovaro {

// One row of the dialog: a colour swatch and a button with the element's
// name, then an "Enabled" check box or a width combo box where it has one.
struct ColorCfgRow {
    int column;  // 0 left, 1 middle, 2 right
    const char* label;
    GraphColour colour;
    std::optional<GraphSwitch> enabled;
    std::optional<CurveId> width;
    bool hidden = false;
};

class ColorCfgModel {
public:
    static constexpr int kColumns = 3;
    static constexpr int kNoWidth = -1;  // a stored width outside 1 to 5: no combo item selected

    // The rows of all three columns, top to bottom within each column.
    static std::span<const ColorCfgRow> Rows();

    // Reads the keys; missing and damaged colours take their defaults, a
    // width outside 1 to 5 selects nothing.
    static ColorCfgModel Load(const SettingsBackend& backend);
    // Writes all keys: switches as 0 or 1, widths as the selected item + 1
    // (so 0 for a combo box without a selection).
    void Save(SettingsBackend& backend) const;
    // "Set Default Settings": the default colours and widths, the area and
    // axis switches on except the wattage axis; the PD buttons switch stays.
    void SetDefaults();

    Colour ColourOf(GraphColour c) const { return values_.Of(c); }
    void SetColour(GraphColour c, Colour value) { values_.colours[size_t(c)] = value & 0x00FFFFFF; }
    bool On(GraphSwitch s) const { return values_.On(s); }
    void SetOn(GraphSwitch s, bool on) { values_.switches[size_t(s)] = on; }
    // The combo item: width - 1, or kNoWidth.
    int WidthItem(CurveId c) const { return widthItems_[size_t(c)]; }
    void SetWidthItem(CurveId c, int item);

private:
    DrawingSettings values_;
    std::array<int, kCurveCount> widthItems_{};
};

}  // namespace kovaro
