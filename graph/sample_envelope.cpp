#include "graph/sample_envelope.h"

#include <algorithm>

namespace kovaro {

namespace {

constexpr uint64_t BucketSpan(size_t level)
{
    uint64_t span = SampleEnvelope::kFanOut;
    for (size_t k = 0; k < level; ++k)
        span *= SampleEnvelope::kFanOut;
    return span;
}

void MergeExtremes(CurveExtremes& into, const CurveExtremes& e)
{
    for (size_t c = 0; c < kCurveCount; ++c) {
        into.low[c] = std::min(into.low[c], e.low[c]);
        into.high[c] = std::max(into.high[c], e.high[c]);
    }
}

}  // namespace

void SampleEnvelope::Reset()
{
    levels_.clear();
    serialEnd_ = 0;
}

SampleEnvelope::Bucket SampleEnvelope::ToBucket(const CurveExtremes& e)
{
    Bucket b;
    for (int line = 0; line < 3; ++line) {
        b.voltLow[line] = uint16_t(e.low[size_t(line)]);
        b.voltHigh[line] = uint16_t(e.high[size_t(line)]);
        b.currLow[line] = int16_t(e.low[size_t(3 + line)]);
        b.currHigh[line] = int16_t(e.high[size_t(3 + line)]);
        b.powerLow[line] = e.low[size_t(6 + line)];
        b.powerHigh[line] = e.high[size_t(6 + line)];
    }
    return b;
}

void SampleEnvelope::Merge(CurveExtremes& into, const Bucket& b)
{
    for (size_t line = 0; line < 3; ++line) {
        into.low[line] = std::min<int32_t>(into.low[line], b.voltLow[line]);
        into.high[line] = std::max<int32_t>(into.high[line], b.voltHigh[line]);
        into.low[3 + line] = std::min<int32_t>(into.low[3 + line], b.currLow[line]);
        into.high[3 + line] = std::max<int32_t>(into.high[3 + line], b.currHigh[line]);
        into.low[6 + line] = std::min(into.low[6 + line], b.powerLow[line]);
        into.high[6 + line] = std::max(into.high[6 + line], b.powerHigh[line]);
    }
}

void SampleEnvelope::Close(size_t level, const CurveExtremes& e, uint64_t end)
{
    const uint64_t span = BucketSpan(level);
    {
        Level& l = levels_[level];
        if (l.buckets.empty())
            l.firstBucket = end / span - 1;
        l.buckets.push_back(ToBucket(e));
    }
    if (level + 1 == levels_.size())
        levels_.emplace_back();
    Level& up = levels_[level + 1];
    if (up.pendingEmpty) {
        up.pendingStart = end - span;
        up.pendingEmpty = false;
    }
    MergeExtremes(up.pending, e);
    const uint64_t upSpan = BucketSpan(level + 1);
    if (end % upSpan != 0)
        return;
    const bool whole = up.pendingStart % upSpan == 0;
    const CurveExtremes done = up.pending;
    up.pending = CurveExtremes();
    up.pendingEmpty = true;
    if (whole)
        Close(level + 1, done, end);
}

void SampleEnvelope::Append(const CVbusInfo& s)
{
    Level& base = levels_[0];
    base.pending.Add(s);
    base.pendingEmpty = false;
    if (++serialEnd_ % kFanOut != 0)
        return;
    const CurveExtremes done = base.pending;
    base.pending = CurveExtremes();
    base.pendingEmpty = true;
    Close(0, done, serialEnd_);
}

void SampleEnvelope::Forget(uint64_t droppedSerial)
{
    for (size_t k = 0; k < levels_.size(); ++k) {
        Level& l = levels_[k];
        const uint64_t span = BucketSpan(k);
        const uint64_t gone = (droppedSerial + span - 1) / span;  // buckets before it hold dropped samples
        if (gone <= l.firstBucket)
            continue;
        const uint64_t count = std::min<uint64_t>(gone - l.firstBucket, l.buckets.size());
        // Erase in large steps only, so that dropping a few samples per tick
        // does not move the whole level each time.
        if (count * 4 < l.buckets.size())
            continue;
        l.buckets.erase(l.buckets.begin(), l.buckets.begin() + std::ptrdiff_t(count));
        l.firstBucket += count;
    }
}

void SampleEnvelope::Sync(const CCaptureStore& store)
{
    const uint64_t dropped = store.DroppedSampleCount();
    const uint64_t total = dropped + store.SampleCount();
    if (store.SampleGeneration() != generation_ || total < serialEnd_ || dropped > serialEnd_) {
        Reset();
        generation_ = store.SampleGeneration();
        // Buckets start on their boundaries; the few samples before the first
        // boundary are read directly by the queries.
        serialEnd_ = dropped + (kFanOut - dropped % kFanOut) % kFanOut;
        levels_.emplace_back();
        levels_[0].pendingStart = serialEnd_;
    }
    Forget(dropped);
    for (uint64_t s = serialEnd_; s < total; ++s)
        Append(*store.SampleAt(size_t(s - dropped)));
}

CurveExtremes SampleEnvelope::Query(const CCaptureStore& store, size_t first, size_t end) const
{
    CurveExtremes e;
    const uint64_t dropped = store.DroppedSampleCount();
    uint64_t s = dropped + first;
    const uint64_t stop = std::min<uint64_t>(dropped + end, serialEnd_);
    while (s < stop) {
        // The largest whole bucket that starts here and fits.
        int best = -1;
        for (size_t k = 0; k < levels_.size(); ++k) {
            const uint64_t span = BucketSpan(k);
            if (s % span != 0 || s + span > stop)
                break;
            const uint64_t j = s / span;
            const Level& l = levels_[k];
            if (j < l.firstBucket || j - l.firstBucket >= l.buckets.size())
                break;
            best = int(k);
        }
        if (best < 0) {
            e.Add(*store.SampleAt(size_t(s - dropped)));
            ++s;
            continue;
        }
        const Level& l = levels_[size_t(best)];
        Merge(e, l.buckets[size_t(s / BucketSpan(size_t(best)) - l.firstBucket)]);
        s += BucketSpan(size_t(best));
    }
    for (; s < dropped + end; ++s)
        if (const CVbusInfo* sample = store.SampleAt(size_t(s - dropped)))
            e.Add(*sample);
    return e;
}

size_t SampleEnvelope::MemoryBytes() const
{
    size_t bytes = 0;
    for (const Level& l : levels_)
        bytes += l.buckets.capacity() * sizeof(Bucket) + sizeof(Level);
    return bytes;
}

}  // namespace kovaro
