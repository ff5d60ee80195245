#pragma once
// The time range of an export, from its two bounds: the capture's first or
// last record, a packet number, or one of the offered markers.
#include <cstdint>
#include <optional>
#include <vector>

#include "capture/capture_store.h"
#include "export/marker_choice.h"

namespace kovaro {

// The same numbering for both ends: "Capture Top" / "Capture End", "Packet
// Number", "Marker".
enum class BoundMode : int { kCaptureEdge = 0, kPacketNumber = 1, kMarker = 2 };

struct RangeBound {
    BoundMode mode = BoundMode::kCaptureEdge;
    uint32_t number = 0;          // packet index, for kPacketNumber
    std::optional<size_t> marker;  // entry of the marker list, for kMarker
};

// Display times; records within start and end, both included, are exported.
struct ExportRange {
    int64_t start = 0;
    int64_t end = 0;

    bool Contains(int64_t t) const { return t >= start && t <= end; }
    friend bool operator==(const ExportRange&, const ExportRange&) = default;
};

// Why a range cannot be exported; the first reason found.
enum class RangeProblem {
    kNone,
    kFromNeedsSamples,
    kFromNeedsPackets,
    kFromNumberPastEnd,
    kFromNoMarker,
    kToNeedsSamples,
    kToNeedsPackets,
    kToNoMarker,
    kStartAfterEnd,
};

struct RangeValidation {
    std::optional<ExportRange> range;  // set when valid
    RangeProblem problem = RangeProblem::kNone;
    // The to number as the range uses it: one past the packets is pulled back
    // to the last packet, and the caller shows that value.
    uint32_t toNumber = 0;
};

RangeValidation ValidateRange(const CCaptureStore& store, const std::vector<MarkerChoice>& markers,
                              const RangeBound& from, const RangeBound& to);

}  // namespace kovaro
