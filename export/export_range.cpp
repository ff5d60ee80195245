#include "export/export_range.h"

namespace kovaro {
namespace {

struct BoundTime {
    std::optional<int64_t> time;
    RangeProblem problem = RangeProblem::kNone;
};

std::optional<int64_t> MarkerTime(const std::vector<MarkerChoice>& markers, const std::optional<size_t>& entry)
{
    if (!entry || *entry >= markers.size())
        return std::nullopt;
    return markers[*entry].time;
}

int64_t PacketTime(const CCaptureStore& store, uint32_t number)
{
    return store.DisplayTime(store.PacketAt(number)->relTimeUs);
}

BoundTime FromTime(const CCaptureStore& store, const std::vector<MarkerChoice>& markers, const RangeBound& from)
{
    switch (from.mode) {
    case BoundMode::kCaptureEdge:
        if (store.SampleCount() == 0)
            return {std::nullopt, RangeProblem::kFromNeedsSamples};
        return {CaptureBoundsOf(store)->start};
    case BoundMode::kPacketNumber:
        if (store.PacketCount() == 0)
            return {std::nullopt, RangeProblem::kFromNeedsPackets};
        if (from.number >= store.PacketCount())
            return {std::nullopt, RangeProblem::kFromNumberPastEnd};
        return {PacketTime(store, from.number)};
    case BoundMode::kMarker:
        if (auto t = MarkerTime(markers, from.marker))
            return {t};
        return {std::nullopt, RangeProblem::kFromNoMarker};
    }
    return {std::nullopt, RangeProblem::kFromNoMarker};
}

BoundTime ToTime(const CCaptureStore& store, const std::vector<MarkerChoice>& markers, const RangeBound& to,
                 uint32_t& toNumber)
{
    switch (to.mode) {
    case BoundMode::kCaptureEdge:
        if (store.SampleCount() == 0)
            return {std::nullopt, RangeProblem::kToNeedsSamples};
        return {CaptureBoundsOf(store)->end};
    case BoundMode::kPacketNumber:
        if (store.PacketCount() == 0)
            return {std::nullopt, RangeProblem::kToNeedsPackets};
        if (toNumber >= store.PacketCount())
            toNumber = uint32_t(store.PacketCount() - 1);
        return {PacketTime(store, toNumber)};
    case BoundMode::kMarker:
        if (auto t = MarkerTime(markers, to.marker))
            return {t};
        return {std::nullopt, RangeProblem::kToNoMarker};
    }
    return {std::nullopt, RangeProblem::kToNoMarker};
}

}  // namespace

RangeValidation ValidateRange(const CCaptureStore& store, const std::vector<MarkerChoice>& markers,
                              const RangeBound& from, const RangeBound& to)
{
    RangeValidation result;
    result.toNumber = to.number;
    const BoundTime start = FromTime(store, markers, from);
    const BoundTime end = ToTime(store, markers, to, result.toNumber);
    if (start.problem != RangeProblem::kNone)
        result.problem = start.problem;
    else if (end.problem != RangeProblem::kNone)
        result.problem = end.problem;
    else if (*start.time > *end.time)
        result.problem = RangeProblem::kStartAfterEnd;
    else
        result.range = ExportRange{*start.time, *end.time};
    return result;
}

}  // namespace kovaro
