#include "graph/color_cfg_model.h"

namespace kovaro {

namespace {

using C = GraphColour;
using S = GraphSwitch;
using W = CurveId;

constexpr ColorCfgRow kRows[] = {
    {0, "Graph Drawing Area", C::GraphBG, {}, {}},
    {0, "Time Axis", C::TimeAxis, S::TimeAxis, {}},
    {0, "Voltage Drawing Area", C::VolBG, S::VolBG, {}},
    {0, "Voltage Axis", C::VolAxis, S::VolAxis, {}},
    {0, "VBUS Voltage", C::VBusVol, {}, W::VbusVolt},
    {0, "CC1 Voltage", C::CC1Vol, {}, W::Cc1Volt},
    {0, "CC2 Voltage", C::CC2Vol, {}, W::Cc2Volt},
    {0, "vRd-3.0 Area", C::vRd30, S::vRd30, {}},
    {0, "vRd-1.5 Area", C::vRd15, S::vRd15, {}},
    {0, "vRd-USB Area", C::vRdUSB, S::vRdUSB, {}},
    {0, "USBPD Drawing Area", C::PDBG, S::PDBG, {}},
    // The colour around the plot has its row, but the row is not shown.
    {1, "Graph", C::Graph, {}, {}, true},
    {1, "Current Drawing Area", C::CurrBG, S::CurrBG, {}},
    {1, "Current Axis", C::CurrAxis, S::CurrAxis, {}},
    {1, "VBUS Current", C::VBusCurr, {}, W::VbusCurr},
    {1, "CC1 Current", C::CC1Curr, {}, W::Cc1Curr},
    {1, "CC2 Current", C::CC2Curr, {}, W::Cc2Curr},
    {1, "Graph Cursor", C::Cursor, {}, {}},
    {1, "Marker O", C::MarkerO, {}, {}},
    {1, "Marker X", C::MarkerX, {}, {}},
    {2, "Wattage Drawing Area", C::WattBG, S::WattBG, {}},
    {2, "Wattage Axis", C::WattAxis, S::WattAxis, {}},
    {2, "VBUS Wattage", C::VBusWatt, {}, W::VbusWatt},
    {2, "CC1 Wattage", C::CC1Watt, {}, W::Cc1Watt},
    {2, "CC2 Wattage", C::CC2Watt, {}, W::Cc2Watt},
};

int ItemOfWidth(int64_t width)
{
    return width >= kMinCurveWidth && width <= kMaxCurveWidth ? int(width - 1) : ColorCfgModel::kNoWidth;
}

}  // namespace

std::span<const ColorCfgRow> ColorCfgModel::Rows() { return kRows; }

ColorCfgModel ColorCfgModel::Load(const SettingsBackend& backend)
{
    ColorCfgModel m;
    m.values_ = DrawingSettings::Load(backend);
    for (size_t i = 0; i < kCurveCount; ++i) {
        const WidthKey& key = WidthKeys()[i];
        m.widthItems_[i] = ItemOfWidth(backend.ReadInteger(key.key).value_or(key.defaultValue));
    }
    return m;
}

void ColorCfgModel::Save(SettingsBackend& backend) const
{
    DrawingSettings stored = values_;
    for (size_t i = 0; i < kCurveCount; ++i)
        stored.widths[i] = widthItems_[i] + 1;
    stored.Save(backend);
}

void ColorCfgModel::SetDefaults()
{
    const bool pdButtons = values_.On(S::PDButtons);
    values_ = DrawingSettings();
    // Unlike its stored default, the wattage grid is reset to its labelled lines only.
    values_.switches[size_t(S::WattAxis)] = false;
    values_.switches[size_t(S::PDButtons)] = pdButtons;
    for (size_t i = 0; i < kCurveCount; ++i)
        widthItems_[i] = ItemOfWidth(values_.widths[i]);
}

void ColorCfgModel::SetWidthItem(CurveId c, int item)
{
    widthItems_[size_t(c)] = item >= 0 && item < kMaxCurveWidth ? item : kNoWidth;
}

}  // namespace kovaro
