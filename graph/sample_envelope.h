#pragma once
// Min/max envelope of the nine curves over the store's samples, so that a
// zoomed-out paint asks one query per pixel column instead of visiting every
// sample. Level k holds one bucket per 16^(k+1) samples; only whole buckets
// are kept, the samples at either end of a query are read directly. It grows
// as the store appends and forgets what auto-remove dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/capture_store.h"
#include "graph/curve_values.h"

namespace kovaro {

class SampleEnvelope {
public:
    static constexpr size_t kFanOut = 16;

    // Catches up with the store: new samples are added, a cleared store starts over.
    void Sync(const CCaptureStore& store);
    void Reset();
    // Extremes over the samples [first, end) by the store's present indices.
    // Needs a Sync since the store last changed.
    CurveExtremes Query(const CCaptureStore& store, size_t first, size_t end) const;

    size_t MemoryBytes() const;
    size_t LevelCount() const { return levels_.size(); }

private:
    // 48 bytes for 16 or more samples: voltages and currents fit 16 bits.
    struct Bucket {
        uint16_t voltLow[3], voltHigh[3];
        int16_t currLow[3], currHigh[3];
        int32_t powerLow[3], powerHigh[3];
    };
    struct Level {
        std::vector<Bucket> buckets;  // bucket j is buckets[j - firstBucket]
        uint64_t firstBucket = 0;
        // The bucket being filled and the serial it started at; one that did
        // not start on its bucket's boundary is never kept.
        CurveExtremes pending;
        uint64_t pendingStart = 0;
        bool pendingEmpty = true;
    };

    static Bucket ToBucket(const CurveExtremes& e);
    static void Merge(CurveExtremes& into, const Bucket& b);
    void Append(const CVbusInfo& s);
    // A whole bucket of `level` that ends at serial `end`.
    void Close(size_t level, const CurveExtremes& e, uint64_t end);
    void Forget(uint64_t droppedSerial);

    std::vector<Level> levels_;
    uint64_t generation_ = ~uint64_t(0);
    uint64_t serialEnd_ = 0;  // samples taken in, counted from the last clear
};

}  // namespace kovaro
