#include "graph/graph_buttons.h"

#include <algorithm>

#include "graph/pixel_math.h"

namespace kovaro {

namespace {

constexpr GraphButtonSpec kButtons[] = {
    {kBtnScrollLeft, "<"}, {kBtnScrollRight, ">"}, {kBtnTimeZoomOut, "-"}, {kBtnTimeZoomIn, "+"},
    {kBtnTimeFit, "A"},    {kBtnVoltGraph, "-"},   {kBtnVbusVolt, "-"},    {kBtnCc1Volt, "-"},
    {kBtnCc2Volt, "-"},    {kBtnVoltZoomIn, "+"},  {kBtnVoltZoomOut, "-"}, {kBtnVoltUp, "^"},
    {kBtnVoltDown, "v"},   {kBtnVoltFit, "A"},     {kBtnPdRow, "-"},       {kBtnPdUp, "^"},
    {kBtnPdDown, "v"},     {kBtnPdZoomIn, "+"},    {kBtnPdZoomOut, "-"},   {kBtnWattGraph, "-"},
    {kBtnCurrGraph, "-"},  {kBtnInvert, "R"},      {kBtnCurrFit, "A"},     {kBtnCurrDown, "v"},
    {kBtnCurrUp, "^"},     {kBtnCurrZoomOut, "-"}, {kBtnCurrZoomIn, "+"},  {kBtnCc2Curr, "-"},
    {kBtnCc1Curr, "-"},    {kBtnVbusCurr, "-"},
};

constexpr int32_t kSideWidth = 64;
constexpr int32_t kBigSide = 64;
constexpr int32_t kToggleWidth = 128;
constexpr int32_t kToggleHeight = 36;
constexpr int32_t kFullPlotHeight = 300;

struct Pictures {
    int command;
    const char* name;
    bool hasSmall;  // the side buttons have a second, smaller set
};
constexpr Pictures kPictures[] = {
    {kBtnScrollLeft, "scroll_left", false}, {kBtnScrollRight, "scroll_right", false},
    {kBtnTimeZoomIn, "time_zoom_in", false}, {kBtnTimeZoomOut, "time_zoom_out", false},
    {kBtnTimeFit, "time_fit", false},        {kBtnVoltUp, "up", true},
    {kBtnCurrUp, "up", true},                {kBtnPdUp, "up", true},
    {kBtnVoltDown, "down", true},            {kBtnCurrDown, "down", true},
    {kBtnPdDown, "down", true},              {kBtnCurrZoomIn, "zoom_in", true},
    {kBtnVoltZoomIn, "zoom_in", true},       {kBtnPdZoomIn, "zoom_in", true},
    {kBtnCurrZoomOut, "zoom_out", true},     {kBtnVoltZoomOut, "zoom_out", true},
    {kBtnPdZoomOut, "zoom_out", true},       {kBtnVoltFit, "fit", true},
    {kBtnCurrFit, "fit", true},              {kBtnInvert, "invert", true},
};

struct Switched {
    int command;
    const char* name;
    bool hasSmall;
    bool GraphViewState::*graph;
    bool GraphViewState::*curve;  // null for the graph toggles
};
constexpr Switched kSwitched[] = {
    {kBtnVbusVolt, "vbus_voltage", true, &GraphViewState::showVoltGraph, &GraphViewState::showVbusVolt},
    {kBtnVbusCurr, "vbus_current", true, &GraphViewState::showCurrGraph, &GraphViewState::showVbusCurr},
    {kBtnCc1Volt, "cc1_voltage", true, &GraphViewState::showVoltGraph, &GraphViewState::showCc1Volt},
    {kBtnCc1Curr, "cc1_current", true, &GraphViewState::showCurrGraph, &GraphViewState::showCc1Curr},
    {kBtnCc2Volt, "cc2_voltage", true, &GraphViewState::showVoltGraph, &GraphViewState::showCc2Volt},
    {kBtnCc2Curr, "cc2_current", true, &GraphViewState::showCurrGraph, &GraphViewState::showCc2Curr},
    {kBtnVoltGraph, "check_voltage", false, &GraphViewState::showVoltGraph, nullptr},
    {kBtnCurrGraph, "check_current", false, &GraphViewState::showCurrGraph, nullptr},
    {kBtnWattGraph, "check_wattage", false, &GraphViewState::showWattGraph, nullptr},
    {kBtnPdRow, "check_pd", false, &GraphViewState::showPdRow, nullptr},
};

int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kPixelLimit, kPixelLimit)); }

}  // namespace

std::span<const GraphButtonSpec> GraphButtons() { return kButtons; }

ButtonLayout LayOutButtons(const GraphGeometry& g)
{
    ButtonLayout layout;
    const float f = std::min(1.0f, float(g.plotHeight) / float(kFullPlotHeight));
    const int64_t h = TruncPixel(double(32.0f * f));
    const int64_t f16 = TruncPixel(double(16.0f * f));
    layout.smallButtons = f < 1.0f;
    layout.sideHeight = int32_t(h);
    const int64_t W = g.windowWidth, H = g.windowHeight;
    const int64_t m = int64_t(g.plotLeft) + g.plotWidth / 2;
    auto& p = layout.places;
    const auto place = [&](int command, int64_t x, int64_t y, int64_t w, int64_t height) {
        p.push_back({command, {Clamp(x), Clamp(y), Clamp(x + w), Clamp(y + height)}});
    };
    place(kBtnScrollLeft, m - 68, H - 64, kBigSide, kBigSide);
    place(kBtnScrollRight, m, H - 64, kBigSide, kBigSide);
    place(kBtnTimeZoomOut, m + 68, H - 64, kBigSide, kBigSide);
    place(kBtnTimeZoomIn, m + 136, H - 64, kBigSide, kBigSide);
    place(kBtnTimeFit, m + 204, H - 64, kBigSide, kBigSide);

    place(kBtnVoltGraph, 0, 0, kToggleWidth, kToggleHeight);
    place(kBtnVbusVolt, 0, 52, kSideWidth, h);
    place(kBtnCc1Volt, 0, h + 56, kSideWidth, h);
    place(kBtnCc2Volt, 0, 2 * h + 60, kSideWidth, h);
    const int64_t yA = 3 * h + f16 + 60;
    place(kBtnVoltZoomIn, 0, yA, kSideWidth, h);
    place(kBtnVoltZoomOut, 0, yA + h + 4, kSideWidth, h);
    const int64_t yB = yA + 2 * h + 8;
    place(kBtnVoltUp, 0, yB, kSideWidth, h);
    place(kBtnVoltDown, 0, yB + h + 4, kSideWidth, h);
    const int64_t yC = yB + 2 * h + 8;
    place(kBtnVoltFit, 0, yC, kSideWidth, h);
    place(kBtnPdRow, 0, yC + 100, kSideWidth, kToggleHeight);
    const int64_t yD = yC + 152;
    place(kBtnPdUp, 0, yD, kSideWidth, h);
    place(kBtnPdDown, 0, yD + (h + 4), kSideWidth, h);
    place(kBtnPdZoomIn, 0, yD + 2 * (h + 4), kSideWidth, h);
    place(kBtnPdZoomOut, 0, yD + 3 * (h + 4), kSideWidth, h);

    place(kBtnWattGraph, W - 128, H - 36, kToggleWidth, kToggleHeight);
    place(kBtnCurrGraph, W - 128, H - 74, kToggleWidth, kToggleHeight);
    const int64_t yE = H - h - 74;
    place(kBtnInvert, W - 64, yE, kSideWidth, h);
    place(kBtnCurrFit, W - 64, yE - (h + 4), kSideWidth, h);
    place(kBtnCurrDown, W - 64, yE - 2 * (h + 4), kSideWidth, h);
    const int64_t yF = H - 4 * h - 86;
    place(kBtnCurrUp, W - 64, yF, kSideWidth, h);
    place(kBtnCurrZoomOut, W - 64, yF - (h + 4), kSideWidth, h);
    place(kBtnCurrZoomIn, W - 64, yF - 2 * (h + 4), kSideWidth, h);
    const int64_t yG = H - f16 - 7 * h - 94;
    place(kBtnCc2Curr, W - 64, yG, kSideWidth, h);
    place(kBtnCc1Curr, W - 64, yG - (h + 4), kSideWidth, h);
    place(kBtnVbusCurr, W - 64, yG - 2 * (h + 4), kSideWidth, h);
    return layout;
}

bool ButtonVisible(int command, const GraphViewState& s, const DrawingSettings& settings)
{
    const bool currentLike = s.showCurrGraph || s.showWattGraph;
    const bool pdButtons = settings.On(GraphSwitch::PDButtons);
    switch (command) {
    case kBtnVoltUp:
    case kBtnVoltDown:
    case kBtnVoltZoomIn:
    case kBtnVoltZoomOut:
    case kBtnVoltFit: return s.showVoltGraph;
    case kBtnCurrUp:
    case kBtnCurrDown:
    case kBtnCurrZoomIn:
    case kBtnCurrZoomOut:
    case kBtnCurrFit:
    case kBtnInvert: return currentLike;
    case kBtnPdUp:
    case kBtnPdDown:
    case kBtnPdZoomIn:
    case kBtnPdZoomOut: return s.showPdRow && pdButtons;
    case kBtnPdRow: return pdButtons;
    default: return true;
    }
}

std::string ButtonImage(int command, const GraphViewState& s, bool smallButtons)
{
    for (const Pictures& p : kPictures)
        if (p.command == command)
            return std::string(p.name) + (smallButtons && p.hasSmall ? "_small" : "");
    for (const Switched& sw : kSwitched) {
        if (sw.command != command)
            continue;
        const bool on = s.*sw.graph && (!sw.curve || s.*sw.curve);
        return std::string(sw.name) + (smallButtons && sw.hasSmall ? "_small" : "") + (on ? "_on" : "_off");
    }
    return {};
}

}  // namespace kovaro
