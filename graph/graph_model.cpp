#include "graph/graph_model.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "graph/graph_axes.h"
#include "graph/pixel_math.h"

namespace kovaro {

void GraphModel::SetWindowSize(int32_t width, int32_t height)
{
    windowW_ = std::max(width, 0);
    windowH_ = std::max(height, 0);
}

void GraphModel::SetFontHeight(int32_t height)
{
    state_.fontHeight = height == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                       : std::abs(height);
    state_.relayoutPending = true;
}

void GraphModel::Layout()
{
    GraphGeometry& g = geometry_;
    const int64_t font = state_.fontHeight;
    const int32_t bottom = 4 * font <= GraphGeometry::kSmallBottomMargin
                               ? GraphGeometry::kSmallBottomMargin
                               : int32_t(std::min<int64_t>(5 * font, kPixelLimit));
    const bool due = bottom != lastBottomMargin_ || state_.relayoutPending || windowW_ != laidOutW_ ||
                     windowH_ != laidOutH_;
    if (due) {
        state_.relayoutPending = false;
        lastBottomMargin_ = bottom;
        laidOutW_ = windowW_;
        laidOutH_ = windowH_;
        g.bottomMargin = bottom;
        g.windowWidth = windowW_ + 1;
        g.windowHeight = windowH_ + 1;
        g.plotLeft = GraphGeometry::kSideMargin;
        g.plotTop = GraphGeometry::kTopMargin;
        g.plotWidth = std::max(g.windowWidth - 2 * GraphGeometry::kSideMargin, 1);
        g.plotHeight = int32_t(std::max<int64_t>(int64_t(g.windowHeight) - GraphGeometry::kTopMargin - bottom, 1));
        g.plotBottom = g.plotTop + g.plotHeight;
    }
    g.voltZeroY = g.plotBottom - state_.voltOffset;
    g.currZeroY = g.plotBottom - state_.currOffset;
    g.wattZeroY = g.plotBottom - state_.wattOffset;

    const auto area = [&](int32_t zero, int32_t low, int32_t high, int32_t& top, int32_t& bottomY) {
        top = int32_t(std::max<int64_t>(int64_t(zero) - high, g.plotTop));
        bottomY = int32_t(std::min<int64_t>(int64_t(zero) - low, g.plotBottom));
    };
    const int32_t pad = GraphGeometry::kAreaPad;
    area(g.voltZeroY, TruncPixel(double(state_.voltMin) * state_.voltScale) - pad,
         TruncPixel(double(state_.voltMax) * state_.voltScale) + pad, g.voltTop, g.voltBottom);
    const auto signedArea = [&](int32_t zero, int32_t lo, int32_t hi, float scale, int32_t& top, int32_t& bottomY) {
        const int32_t tl = TruncPixel(double(lo) * scale);
        const int32_t th = TruncPixel(double(hi) * scale);
        if (state_.invertCurrentAxis)
            area(zero, -th - pad, pad - tl, top, bottomY);
        else
            area(zero, tl - pad, th + pad, top, bottomY);
    };
    signedArea(g.currZeroY, state_.currMin, state_.currMax, state_.currScale, g.currTop, g.currBottom);
    signedArea(g.wattZeroY, state_.wattMin, state_.wattMax, state_.wattScale, g.wattTop, g.wattBottom);

    if (state_.showVoltGraph)
        g.pdRowTop = g.voltBottom + GraphGeometry::kPdRowGap;
    else if (state_.showCurrGraph)
        g.pdRowTop = g.currBottom + GraphGeometry::kPdRowGap;
    else if (state_.showWattGraph)
        g.pdRowTop = g.wattBottom + GraphGeometry::kPdRowGap;
    else
        g.pdRowTop = g.plotTop + g.plotHeight / 2;
    g.measureBandRight = g.plotLeft + g.plotWidth / 2 - 136;
}

int32_t GraphModel::XOf(int64_t t) const
{
    const float offset = float(SaturatingSub(t, state_.viewStart));
    return geometry_.plotLeft + TruncPixel(double(offset * state_.timeScale));
}

namespace {

// Ordered, optionally negated, then widened to at least -100 .. 100.
void SignedRange(int32_t lo, int32_t hi, bool negate, int32_t& outLo, int32_t& outHi)
{
    if (negate) {
        lo = -lo;
        hi = -hi;
    }
    outLo = std::min(lo, hi);
    outHi = std::max(lo, hi);
    outHi = std::max(outHi, 100);
    outLo = std::min(outLo, -100);
}

}  // namespace

void GraphModel::DataRanges()
{
    const CCaptureStore& store = *store_;
    if (store.SampleCount() == 0) {
        state_.dataFirst = 0;
        state_.dataLast = GraphViewState::kEmptyDataLast;
    } else {
        state_.dataFirst = store.DisplayTime(store.SampleAt(0)->relTimeUs);
        state_.dataLast = store.DisplayTime(store.SampleAt(store.SampleCount() - 1)->relTimeUs);
    }
    const CaptureStatistics& s = store.Statistics();
    state_.voltMin = 0;
    state_.voltMax = std::max<int32_t>(s.maxVoltage, 5000);
    SignedRange(s.minCurrent, s.maxCurrent, state_.currentReversed, state_.currMin, state_.currMax);
    SignedRange(s.minPower, s.maxPower, state_.currentReversed, state_.wattMin, state_.wattMax);
}

void GraphModel::Attach(const CCaptureStore* store, bool currentReversed)
{
    store_ = store;
    envelope_.Reset();
    if (!store_)
        return;
    std::lock_guard guard(store_->Lock());
    state_.currentReversed = currentReversed;
    ValueRanges();
    Layout();
    CentreOn(0);
    state_.timeScale = 1.0f;
    FitTime();
    FitVoltage();
    FitCurrent();
    FitWattage();
}

void GraphModel::SetCurrentReversed(bool currentReversed)
{
    state_.currentReversed = currentReversed;
    if (!store_)
        return;
    std::lock_guard guard(store_->Lock());
    ValueRanges();
    FitCurrent();
    FitWattage();
}

void GraphModel::ValueRanges()
{
    DataRanges();
    state_.invertCurrentAxis = state_.currMin <= 0 && state_.currMax < -state_.currMin;
}

void GraphModel::OnUpdate()
{
    if (!store_)
        return;
    std::lock_guard guard(store_->Lock());
    DataRanges();
}

void GraphModel::CentreOn(int64_t t)
{
    state_.viewCentre = t;
    const int64_t half = TruncTime(double(float(geometry_.plotWidth) / state_.timeScale)) / 2;
    state_.viewStart = SaturatingSub(t, half);
    state_.viewEnd = SaturatingAdd(t, half);
}

void GraphModel::FitTime()
{
    const int64_t span = SaturatingSub(state_.dataLast, state_.dataFirst);
    // All samples at one time have no span to fit: show them at the finest scale.
    state_.timeScale = span <= 0 ? GraphViewState::kTimeScaleMax
                                 : float(TruncPixel(geometry_.plotWidth * 0.99)) / float(span);
    if (!(state_.timeScale > 0.0f))
        state_.timeScale = GraphViewState::kTimeScaleMin;
    // The midpoint without the overflow of adding two far times.
    CentreOn(state_.dataFirst / 2 + state_.dataLast / 2 + (state_.dataFirst % 2 + state_.dataLast % 2) / 2);
}

GraphModel::Share GraphModel::Shares() const
{
    Share s;
    const int32_t h = geometry_.plotHeight;
    const bool v = state_.showVoltGraph, c = state_.showCurrGraph, w = state_.showWattGraph;
    const int shown = int(v) + int(c) + int(w);
    if (shown == 0)
        return s;
    s.a = h / shown;
    // Stacked top to bottom: voltage, current, wattage.
    int32_t base = 0;
    if (w) {
        s.wattBase = base;
        base += s.a;
    }
    if (c) {
        s.currBase = base;
        base += s.a;
    }
    if (v)
        s.voltBase = base;
    return s;
}

namespace {

int32_t FifthOf(int32_t a) { return TruncPixel(double(float(a) * 0.4f * 0.5f)); }

}  // namespace

void GraphModel::FitVoltage()
{
    if (!state_.showVoltGraph)
        return;
    const Share s = Shares();
    state_.voltScale = float(s.a) * 0.6f / float(int64_t(state_.voltMax) - state_.voltMin);
    state_.voltOffset = s.voltBase + FifthOf(s.a);
    state_.pdOffset = 0;
    state_.pdScale = 1.0f;
}

void GraphModel::FitCurrentLike(int32_t lo, int32_t hi, float& scale, int32_t& offset, int32_t base, int32_t a)
{
    scale = float(a) * 0.6f / float(int64_t(hi) - lo);
    const int32_t e = state_.invertCurrentAxis ? TruncPixel(double(hi) * scale) : -TruncPixel(double(lo) * scale);
    offset = int32_t(std::clamp<int64_t>(int64_t(base) + e + FifthOf(a), -kPixelLimit, kPixelLimit));
    // Every fit puts the PD marks back at home.
    state_.pdOffset = 0;
    state_.pdScale = 1.0f;
}

void GraphModel::FitCurrent()
{
    if (!state_.showCurrGraph)
        return;
    const Share s = Shares();
    FitCurrentLike(state_.currMin, state_.currMax, state_.currScale, state_.currOffset, s.currBase, s.a);
}

void GraphModel::FitWattage()
{
    if (!state_.showWattGraph)
        return;
    const Share s = Shares();
    FitCurrentLike(state_.wattMin, state_.wattMax, state_.wattScale, state_.wattOffset, s.wattBase, s.a);
}

bool GraphModel::FollowLive(int64_t newest)
{
    if (!store_)
        return false;
    std::lock_guard guard(store_->Lock());
    bool changed = false;
    const CaptureStatistics& s = store_->Statistics();
    if (state_.showVoltGraph && s.maxVoltage > state_.voltMax) {
        state_.voltMax = s.maxVoltage;
        FitVoltage();
        changed = true;
    }
    const auto widen = [&](int32_t lo, int32_t hi, int32_t& min, int32_t& max) {
        if (state_.currentReversed) {
            lo = -lo;
            hi = -hi;
        }
        const int32_t a = std::min(lo, hi), b = std::max(lo, hi);
        const bool wider = a < min || b > max;
        min = std::min(min, a);
        max = std::max(max, b);
        return wider;
    };
    if (state_.showCurrGraph && widen(s.minCurrent, s.maxCurrent, state_.currMin, state_.currMax)) {
        FitCurrent();
        changed = true;
    }
    if (state_.showWattGraph && widen(s.minPower, s.maxPower, state_.wattMin, state_.wattMax)) {
        FitWattage();
        changed = true;
    }
    if (newest < state_.viewStart || newest > state_.viewEnd) {
        CentreOn(newest);
        changed = true;
    }
    return changed;
}

void GraphModel::ShiftTimes(int64_t change)
{
    for (int64_t* t : {&state_.viewCentre, &state_.viewStart, &state_.viewEnd, &state_.dataFirst, &state_.dataLast})
        *t = SaturatingSub(*t, change);
}

void GraphModel::Paint(GraphPainter& painter, const CCCPacket* selected)
{
    if (!store_)
        return;
    std::lock_guard guard(store_->Lock());
    Layout();
    const GraphGeometry& g = geometry_;
    const PixelRect paintRect = g.PaintRect();
    const PixelRect plot{g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom};
    painter.SetClip(paintRect);
    painter.FillRect(paintRect, settings_.Of(GraphColour::Graph));
    painter.FillRect(plot, settings_.Of(GraphColour::GraphBG));
    PaintAreas(painter);
    PaintTimeGrid(painter, state_, g, settings_);
    if (state_.showVoltGraph)
        PaintVoltageGrid(painter, state_, g, settings_);
    if (state_.showCurrGraph)
        PaintCurrentGrid(painter, state_, g, settings_);
    if (state_.showWattGraph)
        PaintWattageGrid(painter, state_, g, settings_);
    if (state_.showPdRow)
        PaintPdMarks(painter, selected);
    if (store_->SampleCount() != 0)
        PaintCurves(painter);
}

}  // namespace kovaro
