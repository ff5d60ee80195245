// The nine curves: the visible index range, the walk per pixel column and
// the envelope that answers wide columns in one query.
#include <algorithm>
#include <array>

#include "graph/curve_path.h"
#include "graph/curve_values.h"
#include "graph/graph_model.h"
#include "graph/pixel_math.h"

namespace kovaro {

namespace {

// Columns with at most this many samples are walked sample by sample.
constexpr size_t kDirectColumnSamples = 4;

struct CurveLook {
    CurveId id;
    bool GraphViewState::*graph;
    bool GraphViewState::*curveSwitch;  // null: drawn whenever its graph is
    GraphColour colour;
};

// In painting order: the VBUS curves lie above the CC curves of their graph.
constexpr CurveLook kCurves[] = {
    {CurveId::Cc1Curr, &GraphViewState::showCurrGraph, &GraphViewState::showCc1Curr, GraphColour::CC1Curr},
    {CurveId::Cc2Curr, &GraphViewState::showCurrGraph, &GraphViewState::showCc2Curr, GraphColour::CC2Curr},
    {CurveId::Cc1Volt, &GraphViewState::showVoltGraph, &GraphViewState::showCc1Volt, GraphColour::CC1Vol},
    {CurveId::Cc2Volt, &GraphViewState::showVoltGraph, &GraphViewState::showCc2Volt, GraphColour::CC2Vol},
    {CurveId::VbusCurr, &GraphViewState::showCurrGraph, &GraphViewState::showVbusCurr, GraphColour::VBusCurr},
    {CurveId::VbusVolt, &GraphViewState::showVoltGraph, &GraphViewState::showVbusVolt, GraphColour::VBusVol},
    {CurveId::VbusWatt, &GraphViewState::showWattGraph, nullptr, GraphColour::VBusWatt},
    {CurveId::Cc1Watt, &GraphViewState::showWattGraph, &GraphViewState::showCc1Curr, GraphColour::CC1Watt},
    {CurveId::Cc2Watt, &GraphViewState::showWattGraph, &GraphViewState::showCc2Curr, GraphColour::CC2Watt},
};

struct ColumnSpan {
    int32_t x;
    size_t first, end;
    CurveExtremes extremes;  // filled for wide columns only
};

// The first sample matching each VBUS power peak, if any.
std::array<std::optional<size_t>, 2> PeakSamples(const CCaptureStore& store, size_t from, size_t end)
{
    const CaptureStatistics& s = store.Statistics();
    std::array<std::optional<size_t>, 2> found;
    const bool want[2] = {s.maxVbusPower != 0, s.minVbusPower != 0};
    const uint16_t mv[2] = {s.maxVbusPowerMv, s.minVbusPowerMv};
    const int16_t ma[2] = {s.maxVbusPowerMa, s.minVbusPowerMa};
    for (size_t i = from; i < end && ((want[0] && !found[0]) || (want[1] && !found[1])); ++i) {
        const CVbusInfo& v = *store.SampleAt(i);
        for (int k = 0; k < 2; ++k)
            if (want[k] && !found[size_t(k)] && v.vbusMv == mv[k] && v.vbusMa == ma[k])
                found[size_t(k)] = i;
    }
    return found;
}

}  // namespace

void GraphModel::PaintCurves(GraphPainter& painter)
{
    const CCaptureStore& store = *store_;
    const GraphGeometry& g = geometry_;
    const size_t count = store.SampleCount();
    painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});

    size_t found = 0;
    size_t first = 0;
    if (store.SampleAtTime(state_.viewStart, &found))
        first = found > 0 ? found - 1 : 0;
    size_t last = count - 1;
    size_t firstAfterEnd = 0;
    if (store.SampleAtTime(state_.viewEnd, &found)) {
        last = found == 0 ? 0 : std::min(found + 1, count - 1);
        firstAfterEnd = found + 1;
    }
    // One sample beyond the right edge is drawn, the next one ends the walk.
    const size_t end = std::min(last + 1, firstAfterEnd + 1);
    if (first >= end)
        return;

    const auto timeOf = [&](size_t i) { return store.DisplayTime(store.SampleAt(i)->relTimeUs); };
    const auto xOf = [&](size_t i) { return XOf(timeOf(i)); };

    // Peaks are searched once per change of the peak values or of the samples.
    const CaptureStatistics& stats = store.Statistics();
    const std::array<int64_t, 7> peakKey{int64_t(store.SampleGeneration()), int64_t(store.DroppedSampleCount()),
                                         stats.maxVbusPower, int64_t(stats.maxVbusPowerMv) * 65536 + stats.maxVbusPowerMa,
                                         stats.minVbusPower, int64_t(stats.minVbusPowerMv) * 65536 + stats.minVbusPowerMa,
                                         int64_t(count)};
    if (peakKey != peakKey_) {
        const bool grewOnly = peakKey_[0] == peakKey[0] && peakKey_[1] == peakKey[1] &&
                              std::equal(peakKey.begin() + 2, peakKey.begin() + 6, peakKey_.begin() + 2);
        const auto fresh = PeakSamples(store, grewOnly ? size_t(peakKey_[6]) : 0, count);
        for (size_t k = 0; k < 2; ++k)
            if (!grewOnly || !peaks_[k])
                peaks_[k] = fresh[k];
        peakKey_ = peakKey;
    }
    const auto isPeak = [&](size_t i) { return peaks_[0] == i || peaks_[1] == i; };

    const bool useEnvelope = curveMethod_ == CurveMethod::Envelope && !state_.showPoints;
    std::vector<ColumnSpan> columns;
    if (useEnvelope) {
        envelope_.Sync(store);
        for (size_t i = first; i < end;) {
            const int32_t x = xOf(i);
            // Gallop to the first sample of the next column, then bisect.
            size_t lo = i + 1, step = 1, hi = i + 1;
            while (hi < end && xOf(hi) == x) {
                lo = hi + 1;
                step *= 2;
                hi = std::min(end, i + step);
            }
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (xOf(mid) == x)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            ColumnSpan span{x, i, lo, {}};
            if (lo - i > kDirectColumnSamples)
                span.extremes = envelope_.Query(store, i, lo);
            columns.push_back(span);
            i = lo;
        }
    }

    for (const CurveLook& look : kCurves) {
        if (!(state_.*look.graph) || (look.curveSwitch && !(state_.*look.curveSwitch)))
            continue;
        const CurveKind kind = KindOf(look.id);
        const bool vbus = LineOf(look.id) == 0;
        int sign = 1;
        if (kind != CurveKind::Voltage) {
            if (state_.currentReversed)
                sign = -sign;
            if (state_.invertCurrentAxis)
                sign = -sign;
        }
        const float scale = kind == CurveKind::Voltage ? state_.voltScale
                            : kind == CurveKind::Current ? state_.currScale
                                                         : state_.wattScale;
        const int32_t zeroY = kind == CurveKind::Voltage ? g.voltZeroY : kind == CurveKind::Current ? g.currZeroY
                                                                                                      : g.wattZeroY;
        const auto pOf = [&](int32_t base) { return TruncPixel(double(float(sign * base) * scale)); };
        const auto sampleP = [&](size_t i) { return pOf(BaseValue(*store.SampleAt(i), look.id)); };

        CurvePath path(zeroY);
        std::vector<PixelPoint> drawnPoints;
        if (!useEnvelope) {
            for (size_t i = first; i < end; ++i) {
                const size_t before = path.Points().size();
                path.Sample(xOf(i), sampleP(i), vbus && isPeak(i));
                if (state_.showPoints && path.Points().size() != before)
                    drawnPoints.push_back(path.Points().back());
            }
        } else {
            for (size_t c = 0; c < columns.size(); ++c) {
                const ColumnSpan& col = columns[c];
                const bool peakHere = vbus && ((peaks_[0] && *peaks_[0] >= col.first && *peaks_[0] < col.end) ||
                                               (peaks_[1] && *peaks_[1] >= col.first && *peaks_[1] < col.end));
                if (col.end - col.first <= kDirectColumnSamples || peakHere || c + 1 == columns.size()) {
                    for (size_t i = col.first; i < col.end; ++i)
                        path.Sample(col.x, sampleP(i), vbus && isPeak(i));
                    continue;
                }
                const size_t k = size_t(look.id);
                int32_t lo = sign > 0 ? col.extremes.low[k] : -col.extremes.high[k];
                int32_t hi = sign > 0 ? col.extremes.high[k] : -col.extremes.low[k];
                int32_t pLo = TruncPixel(double(float(lo) * scale));
                int32_t pHi = TruncPixel(double(float(hi) * scale));
                if (pLo > pHi)
                    std::swap(pLo, pHi);
                path.Column(col.x, sampleP(col.first), pLo, pHi, sampleP(col.end - 1));
            }
        }
        const Colour colour = settings_.Of(look.colour);
        const int32_t width = settings_.Width(look.id);
        painter.Polyline(path.Points(), colour, width);
        for (const PixelPoint& p : path.Peaks())
            painter.FrameRect({p.x - 3, p.y - 3, p.x + 3, p.y + 3}, colour, width + 3);
        for (const PixelPoint& p : drawnPoints)
            painter.Ellipse({p.x - 2, p.y - 2, p.x + 2, p.y + 2}, colour, width);
    }
}

}  // namespace kovaro
