#pragma once
// Markers O and X: their display times, which one the mouse is over, the
// hover test, and their drawing with tags and the read-out of the sample at
// a hot marker.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/info_block.h"
#include "graph/graph_model.h"

namespace kovaro {

struct MarkerState {
    GraphMarkers at;  // display times
    bool oHot = false, xHot = false;

    bool AnyHot() const { return oHot || xHot; }
};

// The hover test of a mouse at column x; true when a hot state changed.
bool UpdateMarkerHover(MarkerState& markers, const GraphModel& model, int32_t mouseX);

// The read-out of a sample, one line each: text and background.
struct ReadoutLine {
    std::string text;
    Colour background;
};
std::vector<ReadoutLine> MarkerReadout(const CVbusInfo& sample, int64_t displayTime, const char* tag,
                                       Colour markerColour, bool currentReversed, const DrawingSettings& settings);

// Both markers over the plot, O first; a hot one with its read-out.
void PaintMarkers(GraphPainter& painter, const GraphModel& model, const MarkerState& markers);

}  // namespace kovaro
