#pragma once
// Reads a record file through a store in steps and hands over its packets
// (and, when asked, its supply samples) in the order a whole load would hold
// them, each as soon as nothing still to be read can come before it. What was
// handed over is released, so the store holds only what is still open, what
// the next packets may take their supply values from and what they may link
// to: a file of any size is read in a few megabytes.
#include <cstdint>
#include <functional>
#include <string>

#include "capture/capture_store.h"

namespace kovaro {

class RecordStream {
public:
    // Each returns false to stop the stream. A packet comes with its index
    // counted from the file's start, as a whole load numbers it, and gets
    // its supply values from the store as it would after a whole load.
    struct Handlers {
        std::function<bool(CCCPacket&)> packet;
        // Empty: the samples are not handed over. At equal times the packet goes first.
        std::function<bool(const CVbusInfo&)> sample;
        // Runs after every step, once the records it made ready were handed over.
        std::function<bool()> step;
    };

    explicit RecordStream(CCaptureStore& store) : store_(store) {}

    // Bytes the store decodes per step; small steps let a test stream a small file.
    void SetStepBytes(size_t bytes) { stepBytes_ = bytes; }

    // As CCaptureStore::Load: false when the file cannot be read. Stopped()
    // tells whether a handler ended the stream before the file's end.
    bool Run(const std::string& path, const Handlers& handlers);
    bool Stopped() const { return stopped_; }
    // Packets and samples handed over, counted from the file's start.
    uint64_t PacketsHandedOver() const { return packetNumber_; }
    uint64_t SamplesHandedOver() const { return sampleNumber_; }

private:
    // Hands over what is ready (everything at the file's end), then releases it.
    bool HandOver(bool atEnd);
    bool PacketReady(const CCCPacket& packet, uint64_t bound) const;
    void Release(uint64_t bound);

    CCaptureStore& store_;
    size_t stepBytes_ = CCaptureStore::kDecodeChunkBytes;
    const Handlers* handlers_ = nullptr;
    bool stopped_ = false;
    // Resident records already handed over: they lead the store's lists.
    size_t packetsDone_ = 0;
    size_t samplesDone_ = 0;
    uint64_t packetNumber_ = 0;
    uint64_t sampleNumber_ = 0;
};

}  // namespace kovaro
