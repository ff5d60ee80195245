#include "capture/record_stream.h"

#include <algorithm>
#include <limits>

namespace kovaro {

bool RecordStream::Run(const std::string& path, const Handlers& handlers)
{
    handlers_ = &handlers;
    stopped_ = false;
    packetsDone_ = samplesDone_ = 0;
    packetNumber_ = sampleNumber_ = 0;
    store_.SetDecodeChunkBytes(stepBytes_);
    const bool readable = store_.Load(path, [this] { return HandOver(false) && (!handlers_->step || handlers_->step()); });
    stopped_ = stopped_ || (readable && !store_.OutOfMemory() && !HandOver(true));
    handlers_ = nullptr;
    return readable;
}

bool RecordStream::PacketReady(const CCCPacket& packet, uint64_t bound) const
{
    // A packet inserted later goes after every packet not later than it.
    if (packet.relTimeUs > bound)
        return false;
    // A packet without a snapshot takes the latest sample at or before it
    // when it is shown: every such sample must have been read.
    const size_t samples = store_.SampleCount();
    return packet.hasVbusInfo || (samples && store_.SampleAt(samples - 1)->relTimeUs > packet.relTimeUs);
}

bool RecordStream::HandOver(bool atEnd)
{
    if (store_.OutOfMemory()) {
        stopped_ = true;
        return false;
    }
    const uint64_t bound = atEnd ? std::numeric_limits<uint64_t>::max() : store_.PacketTimeBound();
    for (;;) {
        CCCPacket* packet = store_.PacketAt(packetsDone_);
        const CVbusInfo* sample = handlers_->sample ? store_.SampleAt(samplesDone_) : nullptr;
        if (packet && (!sample || packet->relTimeUs <= sample->relTimeUs)) {
            if (!atEnd && !PacketReady(*packet, bound))
                break;
            ++packetsDone_;
            packet->index = int32_t(packetNumber_++);
            if (!handlers_->packet(*packet)) {
                stopped_ = true;
                return false;
            }
        } else if (sample) {
            // A packet still to come at the sample's time would go first.
            if (!atEnd && sample->relTimeUs >= bound)
                break;
            ++samplesDone_;
            ++sampleNumber_;
            if (!handlers_->sample(*sample)) {
                stopped_ = true;
                return false;
            }
        } else {
            break;
        }
    }
    if (!atEnd)
        Release(bound);
    return true;
}

void RecordStream::Release(uint64_t bound)
{
    // The packets to come take their supply values from the latest sample at
    // or before them; keep it and everything after.
    uint64_t earliestToCome = bound;
    if (const CCCPacket* next = store_.PacketAt(packetsDone_))
        earliestToCome = std::min(earliestToCome, next->relTimeUs);
    size_t low = 0;
    size_t high = store_.SampleCount();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (earliestToCome < store_.SampleAt(mid)->relTimeUs)
            high = mid;
        else
            low = mid + 1;
    }
    size_t samples = low == 0 ? 0 : low - 1;
    if (handlers_->sample)
        samples = std::min(samples, samplesDone_);
    store_.ReleaseOldest(packetsDone_, samples);
    packetsDone_ = 0;
    samplesDone_ -= std::min(samplesDone_, samples);
}

}  // namespace kovaro
