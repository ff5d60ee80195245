#include "sim/edge_channel.h"

#include <algorithm>

namespace kovaro::sim {

namespace {

constexpr uint64_t kCounterPeriod = 256;
constexpr uint64_t kClockPerUs = kTickClockHz / 1000000;

}  // namespace

uint64_t TicksFromUs(uint64_t us, int divisor)
{
    return us * kClockPerUs / uint64_t(divisor);
}

uint64_t UsFromTicks(uint64_t ticks, int divisor)
{
    return ticks * uint64_t(divisor) / kClockPerUs;
}

std::optional<uint32_t> StampFor(uint64_t tick, int divisor)
{
    const uint64_t stamp = (tick * uint64_t(divisor) + kClockPerUs - 1) / kClockPerUs;
    if (TicksFromUs(stamp, divisor) != tick)
        return std::nullopt;
    return uint32_t(stamp);
}

EdgeChannel::EdgeChannel(uint64_t idleSince, int tickDivisor, int anchoringBlock)
    : divisor_(tickDivisor), pos_(idleSince / kCounterPeriod * kCounterPeriod)
{
    // The line counts as idle since a counter wrap, as if a filler had just
    // been sent for it with 0 as the previous byte. The wrap is chosen, at or
    // before `idleSince`, so that block `anchoringBlock`, all fillers, can
    // anchor the host (see FindAnchor).
    const uint64_t blockTicks = kEdgeBytesPerBlock * kCounterPeriod * uint64_t(anchoringBlock);
    const uint64_t latest = pos_;
    while (!StampFor(pos_ + blockTicks + 2 * kCounterPeriod, divisor_) && pos_ >= kCounterPeriod)
        pos_ -= kCounterPeriod;
    if (!StampFor(pos_ + blockTicks + 2 * kCounterPeriod, divisor_)) {
        pos_ = latest;  // too close to the clock's zero to look back
        while (!StampFor(pos_ + blockTicks + 2 * kCounterPeriod, divisor_))
            pos_ += kCounterPeriod;
    }
}

uint64_t EdgeChannel::NextFillerTick() const
{
    if (refByte_ > 0)
        return pos_ + kCounterPeriod - refByte_;
    // The host reads the first filler after an edge at counter value 0 as "no
    // time passed": the edge sat on the wrap, so that filler belongs to it and
    // follows at once.
    return repeats_ == 0 ? pos_ : pos_ + kCounterPeriod;
}

void EdgeChannel::ProduceUntil(uint64_t limit)
{
    for (;;) {
        const uint64_t filler = NextFillerTick();
        uint64_t edge = UINT64_MAX;
        if (head_ < pending_.size()) {
            edge = std::max(pending_[head_], pos_);
            if (anyEdge_)
                edge = std::max(edge, lastEdge_ + 1);
        }
        // A wrap at the edge's own tick goes first; an edge at counter 0 after
        // a filler is then read as "no further ticks".
        if (filler <= limit && filler <= edge) {
            EmitFiller();
        } else if (edge <= limit) {
            if (uint8_t(edge) == lastByte_) {
                // The host would take it for a filler; the analyzer registers
                // such an edge one tick later.
                pending_[head_] = edge + 1;
                continue;
            }
            ++head_;
            EmitEdge(edge);
        } else {
            return;
        }
    }
}

void EdgeChannel::EmitFiller()
{
    const uint64_t before = pos_;
    ++repeats_;
    if (refByte_ > 0)
        pos_ += kCounterPeriod - refByte_;
    else if (repeats_ >= 2)
        pos_ += kCounterPeriod;
    refByte_ = 0;
    Append(lastByte_, before, false);
}

void EdgeChannel::EmitEdge(uint64_t tick)
{
    const uint64_t before = pos_;
    pos_ = tick;
    refByte_ = uint8_t(tick);
    lastByte_ = refByte_;
    repeats_ = 0;
    lastEdge_ = tick;
    anyEdge_ = true;
    if (tickLog_)
        tickLog_->push_back(tick);
    Append(refByte_, before, true);
}

void EdgeChannel::Append(uint8_t byte, uint64_t posBefore, bool isEdge)
{
    if (fill_ == 0) {
        building_.startTick = posBefore;
        firstIsEdge_ = isEdge;
        firstPos_ = pos_;
    }
    building_.bytes[fill_++] = byte;
    if (fill_ == 2)
        FindAnchor(isEdge, byte);
    if (fill_ == kEdgeBytesPerBlock) {
        building_.endTick = pos_;
        ready_.push_back(building_);
        fill_ = 0;
    }
}

void EdgeChannel::FindAnchor(bool secondIsEdge, uint8_t second)
{
    // A host that anchors on this block sets its position from the stamp and
    // takes the first byte as the counter value there, without advancing.
    // Where that position must be for the following bytes to land right:
    const uint8_t first = building_.bytes[0];
    building_.anchorable = false;
    if (firstIsEdge_) {
        building_.anchorTick = firstPos_;
    } else if (!secondIsEdge) {
        // A filler taken as counter value v reaches the next wrap after 256 - v
        // ticks; a 0 is a filler that moved nothing.
        building_.anchorTick = firstPos_ + (first == 0 ? kCounterPeriod : first);
    } else if (first > 0 && second > first) {
        building_.anchorTick = firstPos_ + first;
    } else {
        return;
    }
    // Only whole microsecond stamps exist, and not every tick has one.
    if (const std::optional<uint32_t> stamp = StampFor(building_.anchorTick, divisor_)) {
        building_.anchorable = true;
        building_.anchorStamp = *stamp;
    }
}

}  // namespace kovaro::sim
