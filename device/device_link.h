#pragma once
// The link to one analyzer: found and identified by Poll once a second,
// commanded with 64-byte packets, read by the reader thread. Backends (USB,
// simulated) supply the transport; the identification and the hand-over to
// the reader thread are the same for all of them and live here.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "capture/info_block.h"
#include "device/command_packet.h"

namespace kovaro {

// Longest transfer the reader asks for, and how long it waits for one: a read
// never blocks longer than this, so stop and quit are seen promptly.
inline constexpr size_t kMaxReadBytes = 16384;
inline constexpr int kReadTimeoutMs = 200;

// Why no analyzer is open. Each has one text, meant to be shown once.
enum class LinkProblem {
    kNone,
    kNoUsb,            // the USB subsystem itself is unavailable
    kNotFound,         // no analyzer connected
    kNoPermission,     // connected, but this user may not open it
    kBusy,             // another program holds it
    kOpenFailed,
    kFirmwareRefused,  // firmware below 1.01
};
const char* LinkProblemText(LinkProblem problem);

class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;
    // Backends close the device in their own destructor, while they still can.
    virtual ~DeviceLink() = default;

    // UI thread. While closed: find, open, identify and configure an analyzer
    // (`samplingIntervalMs` 0 leaves the analyzer's interval alone). While
    // open: check that the analyzer is still there. Returns whether it is open.
    bool Poll(uint32_t samplingIntervalMs);
    // Opens and identifies without configuring, then closes again: a look at
    // what is connected that leaves a running analyzer's terminations alone.
    bool Identify();

    bool IsOpen() const { return open_.load(std::memory_order_acquire); }

    // UI thread. False when no analyzer is open or the write failed.
    bool SendCommand(const CommandPacket& packet);
    // Records the line's termination only when the analyzer took the command.
    bool SetTermination(int line, uint8_t code);
    bool SetSamplingInterval(uint32_t intervalMs);
    bool EnterUpdateMode();

    // UI thread. Waits for a read in progress to return before the transport
    // is released, so the reader never uses a closed handle.
    void Close();

    // Reader thread: one transfer of up to kMaxReadBytes, returning within
    // kReadTimeoutMs. 0 when nothing arrived, the read failed or nothing is open.
    size_t Read(std::span<uint8_t> buffer);

    const std::string& FwVersionText() const { return fwVersionText_; }
    uint16_t FwVersion() const { return fwVersion_; }
    const std::string& SerialText() const { return serialText_; }
    const SerialBytes& serialBytes() const { return serialBytes_; }
    bool FwRefused() const { return fwRefused_; }
    uint8_t Termination(int line) const { return termination_[line & 1]; }
    LinkProblem Problem() const { return problem_; }

protected:
    // Find and open an analyzer; kNone when one is open.
    virtual LinkProblem OpenDevice() = 0;
    virtual std::optional<std::string> ReadStringDescriptor(uint8_t index) = 0;
    // Liveness: the 18-byte device descriptor can still be read.
    virtual bool DeviceDescriptorReadable() = 0;
    virtual bool WriteCommand(std::span<const uint8_t> packet) = 0;
    // Reader thread; called only between Open and Close.
    virtual size_t ReadStream(std::span<uint8_t> buffer) = 0;
    virtual void CloseDevice() = 0;
    // Makes a read in progress return early where the transport allows it.
    virtual void WakeReader() {}

private:
    bool OpenAndIdentify();
    void Forget();

    std::atomic<bool> open_{false};
    std::atomic<int> readsInFlight_{0};
    std::string fwVersionText_;
    uint16_t fwVersion_ = 0;
    std::string serialText_;
    SerialBytes serialBytes_{};
    bool fwRefused_ = false;
    uint8_t termination_[2] = {kTerminationNone, kTerminationNone};
    LinkProblem problem_ = LinkProblem::kNotFound;
};

}  // namespace kovaro
