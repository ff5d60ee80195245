#pragma once
// The measurement band under the plot: the time from O to X with the VBUS
// energy and average power between them, and the times from O to the message
// list's markers A and B.
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "capture/info_block.h"
#include "graph/graph_model.h"

namespace kovaro {

// " (%.2f[mWh] Ave=%.2f[W])" of the energy in milliwatt-hours and the
// average power in watts; from a million mWh on, the Wh form.
std::string EnergyText(float mWh, float averageW);

// The energy text of VBUS between the two markers, in either order; none
// when no sample lies at or before the earlier one.
std::optional<std::string> MarkerEnergyText(const CCaptureStore& store, const GraphMarkers& markers,
                                            bool currentReversed);

struct BandLine {
    std::string text;
    Colour colour;
};
std::vector<BandLine> MeasurementLines(const CCaptureStore& store, const GraphMarkers& markers, bool withEnergy,
                                       bool currentReversed, const DrawingSettings& settings);

// From x = 0 to the band's right edge, from 15 pixels under the plot to the
// window's bottom.
PixelRect MeasurementBandRect(const GraphGeometry& g);

void PaintMeasurementBand(GraphPainter& painter, const GraphModel& model, const GraphMarkers& markers);

}  // namespace kovaro
