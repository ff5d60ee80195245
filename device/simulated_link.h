#pragma once
// A simulated analyzer as a device: the simulator's stream source behind the
// link interface, identified by configurable descriptor texts, answering the
// command packets, and unplugged or replugged on request.
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "device/device_link.h"
#include "sim/stream_source.h"

namespace kovaro {

struct SimulatedDevice {
    std::string firmwareText = "1.03";
    std::string serialText = "53494D554C41544F52303031";
    int readTimeoutMs = kReadTimeoutMs;
};

class SimulatedLink final : public DeviceLink {
public:
    SimulatedLink(std::unique_ptr<sim::StreamSource> source, SimulatedDevice device = {});
    ~SimulatedLink() override;

    // Pulling the cable: reads and commands fail, and the next Poll closes the link.
    void Unplug();
    void Replug();

    // Lets the analyzer hand over only this many stream bytes in all (whole
    // blocks); further reads wait out their timeout as with an analyzer that
    // has nothing to send. Lets a test decide exactly what was delivered.
    void SetDeliveryLimit(uint64_t totalBytes);
    uint64_t DeliveredBytes() const;
    // Reads that waited for data and ended with nothing.
    uint64_t EmptyReads() const;
    // Whether a read is waiting for data right now.
    bool ReadWaiting() const;

protected:
    LinkProblem OpenDevice() override;
    std::optional<std::string> ReadStringDescriptor(uint8_t index) override;
    bool DeviceDescriptorReadable() override;
    bool WriteCommand(std::span<const uint8_t> packet) override;
    size_t ReadStream(std::span<uint8_t> buffer) override;
    void CloseDevice() override;
    void WakeReader() override;

private:
    // A read with nothing to hand over waits out its timeout, or until the
    // delivery limit is raised when that is what held it back.
    size_t WaitForNothing(std::unique_lock<std::mutex>& lock, bool untilAllowed);

    // The plug and open state and the delivery counts. Held only briefly:
    // the user-interface thread polls them while the reader reads.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // The source serialises its stream and its commands itself, as the
    // analyzer does, so a command never waits behind a real-time read.
    std::unique_ptr<sim::StreamSource> source_;
    SimulatedDevice device_;
    bool plugged_ = true;
    bool opened_ = false;
    uint64_t limit_ = std::numeric_limits<uint64_t>::max();
    uint64_t delivered_ = 0;
    uint64_t emptyReads_ = 0;
    bool waiting_ = false;
};

}  // namespace kovaro
