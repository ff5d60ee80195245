// The graph's areas, vRd bands and PD packet marks.
#include <algorithm>

#include "capture/text_format.h"
#include "graph/graph_model.h"
#include "graph/pixel_math.h"
#include "pd/message_types.h"
#include "pd/packet_texts.h"
#include "views/log_list_model.h"

namespace kovaro {

namespace {

struct VrdBand {
    int32_t lowMv, highMv;
    GraphSwitch on;
    GraphColour colour;
    const char* label;
};

// The CC voltage ranges of a sink's Rd termination.
constexpr VrdBand kVrdBands[] = {
    {250, 610, GraphSwitch::vRdUSB, GraphColour::vRdUSB, "vRd-USB"},
    {700, 1160, GraphSwitch::vRd15, GraphColour::vRd15, "vRd-1.5"},
    {1310, 2040, GraphSwitch::vRd30, GraphColour::vRd30, "vRd-3.0"},
};

constexpr int32_t kBandLabelMinHeight = 12;
constexpr int32_t kMarkLabelMinWidth = 50;
constexpr int32_t kCalloutRows = 11;

Colour ColourOf(const Rgb& c) { return RgbColour(c.r, c.g, c.b); }

bool IsCleanPacket(const CCCPacket& p)
{
    const bool reset = p.orderedSet == kOsHardReset || p.orderedSet == kOsCableReset;
    return p.preambleFound && (reset || (p.eopFound && p.crcGood)) && !AvgUiOutOfRange(p.avgUiUs);
}

Colour MarkColour(const CCCPacket& p, const CCaptureStore& store, const CCCPacket* selected)
{
    if (&p == store.markerAPacket)
        return ColourOf(kRowMarkerA);
    if (&p == store.markerBPacket)
        return ColourOf(kRowMarkerB);
    if (&p == selected)
        return ColourOf(kRowSelected);
    if (p.marked)
        return ColourOf(kRowMarked);
    if (!IsCleanPacket(p))
        return ColourOf(kRowError);
    if (IsResetMessage(p))
        return ColourOf(kRowReset);
    if (p.senderSide >= 1 && p.senderSide <= 3)
        return ColourOf(kTextSenderSide[p.senderSide - 1]);
    return ColourOf(kRowError);
}

}  // namespace

void GraphModel::PaintAreas(GraphPainter& painter) const
{
    const GraphGeometry& g = geometry_;
    const PixelRect plot{g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom};
    const auto fill = [&](int32_t top, int32_t bottom, GraphColour colour) {
        const PixelRect area{g.plotLeft, top, g.PlotRight(), bottom};
        if (area.Overlaps(plot))
            painter.FillRect(area, settings_.Of(colour));
    };
    if (state_.showCurrGraph && settings_.On(GraphSwitch::CurrBG))
        fill(g.currTop, g.currBottom, GraphColour::CurrBG);
    if (state_.showVoltGraph) {
        if (settings_.On(GraphSwitch::VolBG))
            fill(g.voltTop, g.voltBottom, GraphColour::VolBG);
        PaintVrdBands(painter);
    }
    if (state_.showWattGraph && settings_.On(GraphSwitch::WattBG))
        fill(g.wattTop, g.wattBottom, GraphColour::WattBG);
    if (state_.showPdRow && settings_.On(GraphSwitch::PDBG))
        painter.FillRect({g.plotLeft, g.pdRowTop, g.PlotRight(), g.pdRowTop + GraphGeometry::kPdRowHeight},
                         settings_.Of(GraphColour::PDBG));
}

void GraphModel::PaintVrdBands(GraphPainter& painter) const
{
    if (!state_.showCc1Volt && !state_.showCc2Volt)
        return;
    const GraphGeometry& g = geometry_;
    painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});
    for (const VrdBand& band : kVrdBands) {
        if (!settings_.On(band.on))
            continue;
        const int32_t top = g.voltZeroY - TruncPixel(double(float(band.highMv) * state_.voltScale));
        const int32_t height = TruncPixel(double(float(band.highMv - band.lowMv) * state_.voltScale));
        const Colour colour = settings_.Of(band.colour);
        painter.FillRect({g.plotLeft, top, g.PlotRight(), int32_t(std::min<int64_t>(int64_t(top) + height, kPixelLimit))},
                         colour);
        if (height > kBandLabelMinHeight)
            painter.Text({g.plotLeft, top + height}, TextAnchor::LeftBottom, band.label,
                         settings_.Of(GraphColour::VBusVol), colour);
    }
    painter.SetClip(g.PaintRect());
}

void GraphModel::PaintPdMarks(GraphPainter& painter, const CCCPacket* selected) const
{
    const GraphGeometry& g = geometry_;
    const CCaptureStore& store = *store_;
    painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});
    const int32_t top = int32_t(std::clamp<int64_t>(int64_t(g.pdRowTop) + state_.pdOffset, -kPixelLimit, kPixelLimit));
    const int32_t height = TruncPixel(double(16.0f * state_.pdScale));
    const Colour black = RgbColour(0, 0, 0);
    int row = 0;
    for (size_t i = 0; i < store.PacketCount(); ++i) {
        const CCCPacket& p = *store.PacketAt(i);
        if (p.edgeCount <= 1)
            continue;
        const int64_t start = store.DisplayTime(p.relTimeUs);
        const int64_t duration = int64_t(p.widthSum) * p.tickDivisor / 48;
        if (SaturatingAdd(start, duration) < state_.viewStart)
            continue;
        if (start > state_.viewEnd)
            break;
        const int32_t x = XOf(start);
        const int32_t width = std::max(TruncPixel(double(float(duration) * state_.timeScale)), 1);
        const Colour colour = MarkColour(p, store, selected);
        painter.FillRect({x, top, int32_t(std::min<int64_t>(int64_t(x) + width, kPixelLimit)),
                          int32_t(std::min<int64_t>(int64_t(top) + height, kPixelLimit))},
                         colour);
        if (width > kMarkLabelMinWidth)
            painter.Text({x, top}, TextAnchor::LeftBottom, Format("#%d %s", p.index, MessageTypeName(p).c_str()),
                         black, colour);
        const char* prefix = &p == store.markerAPacket ? "A " : &p == store.markerBPacket ? "B " : &p == selected ? "" : nullptr;
        if (!prefix)
            continue;
        const int32_t y0 = int32_t(std::min<int64_t>(GraphGeometry::kTopMargin + int64_t(state_.fontHeight) * row + 1,
                                                      kPixelLimit));
        painter.Line({x, y0}, {x, top}, colour, 1);
        painter.Text({x, y0}, TextAnchor::LeftTop, Format("%s#%d %s", prefix, p.index, MessageTypeName(p).c_str()),
                     black, colour);
        row = (row + 1) % kCalloutRows;
    }
}

}  // namespace kovaro
