/*
 * Builds and draws the strip below the plot with the time from O to X, the energy between them and
 * the times from O to packets A and B. Each paint computes the lines anew from the store and the
 * markers. GraphController::PaintOverlay calls in with the store's lock held.
 */
#include "graph/graph_measurement.h"

#include <algorithm>

#include "capture/text_format.h"
#include "graph/pixel_math.h"
#include "pd/packet_texts.h"
#include "views/log_list_model.h"

namespace kovaro {

namespace {

constexpr int32_t kBandGap = 15;
constexpr Colour kBandGrey = RgbColour(150, 150, 150);
constexpr float kWhLimit = 1000000.0f;

// -0.0 would print as "-0.00".
float Negated(float v) { return v == 0.0f ? v : -v; }

}  // namespace

std::string EnergyText(float mWh, float averageW)
{
    if (mWh > -kWhLimit && mWh < kWhLimit)
        return Format(" (%.2f[mWh] Ave=%.2f[W])", double(mWh), double(averageW));
    return Format(" (%.2f[Wh] Ave=%.2f[W]", double(mWh / 1000.0f), double(averageW));
}

std::optional<std::string> MarkerEnergyText(const CCaptureStore& store, const GraphMarkers& markers,
                                            bool currentReversed)
{
    // Sorted, so the energy is the same whichever marker comes first.
    const int64_t t0 = std::min(markers.markerO, markers.markerX);
    const int64_t t1 = std::max(markers.markerO, markers.markerX);
    const std::optional<VbusEnergy> energy = store.Integrate(t0, t1);
    if (!energy)
        return std::nullopt;
    const float e = energy->positiveMj - energy->negativeMj;
    // 3600 mJ make 1 mWh, and mJ per microsecond times 1000 is watts: 36000 mJ over 2000000
    // microseconds give 10 mWh and an average of 18 W.
    float mWh = e / 3600.0f;
    // Unsigned, as two far markers can lie further apart than int64_t holds. Markers at the same
    // time give an average of 0 instead of a division by zero.
    const uint64_t span = uint64_t(t1) - uint64_t(t0);
    float average = span == 0 ? 0.0f : e * 1000.0f / float(span);
    if (currentReversed) {
        mWh = Negated(mWh);
        average = Negated(average);
    }
    return EnergyText(mWh, average);
}

std::vector<BandLine> MeasurementLines(const CCaptureStore& store, const GraphMarkers& markers, bool withEnergy,
                                       bool currentReversed, const DrawingSettings& settings)
{
    std::vector<BandLine> lines;
    // Signed, unlike the span used for the energy: X before O gives a negative time.
    std::string first = Format("O to X : %s", TimeText(SaturatingSub(markers.markerX, markers.markerO)).c_str());
    if (withEnergy)
        if (const auto energy = MarkerEnergyText(store, markers, currentReversed))
            first += *energy;
    lines.push_back({std::move(first), settings.Of(GraphColour::MarkerX)});
    // A packet that is not set adds no line, and the next one takes its place.
    const auto fromO = [&](const char* format, const CCCPacket* packet, const Rgb& colour) {
        if (packet)
            lines.push_back({Format(format, TimeText(SaturatingSub(store.DisplayTime(packet->relTimeUs),
                                                                    markers.markerO))
                                                .c_str()),
                             RgbColour(colour.r, colour.g, colour.b)});
    };
    fromO("O to A : %s", store.markerAPacket, kRowMarkerA);
    fromO("O to B : %s", store.markerBPacket, kRowMarkerB);
    return lines;
}

PixelRect MeasurementBandRect(const GraphGeometry& g)
{
    return {0, int32_t(std::min<int64_t>(int64_t(g.plotBottom) + kBandGap, kPixelLimit)), g.measureBandRight,
            g.windowHeight};
}

void PaintMeasurementBand(GraphPainter& painter, const GraphModel& model, const GraphMarkers& markers)
{
    const CCaptureStore* store = model.Store();
    if (!store)
        return;
    const PixelRect band = MeasurementBandRect(model.Geometry());
    // The clip the markers leave behind covers only the plot, so the band has to set its own.
    painter.SetClip(band);
    painter.FillRect(band, kBandGrey);
    int64_t y = band.top;
    for (const BandLine& line : MeasurementLines(*store, markers, model.State().showWattGraph,
                                                 model.State().currentReversed, model.Settings())) {
        painter.Text({0, int32_t(std::min<int64_t>(y, kPixelLimit))}, TextAnchor::LeftTop, line.text, line.colour,
                     kBandGrey);
        y += model.State().fontHeight;
    }
}

}  // namespace kovaro
