#include "device/device_link.h"

#include <chrono>
#include <thread>

#include "device/analyzer_usb_ids.h"
#include "device/device_identity.h"

namespace kovaro {

const char* LinkProblemText(LinkProblem problem)
{
    switch (problem) {
    case LinkProblem::kNone:
        return "";
    case LinkProblem::kNoUsb:
        return "USB devices cannot be accessed on this system.";
    case LinkProblem::kNotFound:
        return "No PD Kovaro analyzer is connected.";
    case LinkProblem::kNoPermission:
        return "A PD Kovaro analyzer is connected, but this user may not open it. "
               "Install the device access rule with KovInstaller, then reconnect the analyzer.";
    case LinkProblem::kBusy:
        return "The PD Kovaro analyzer is in use by another program.";
    case LinkProblem::kOpenFailed:
        return "The PD Kovaro analyzer could not be opened.";
    case LinkProblem::kFirmwareRefused:
        return "The PD Kovaro analyzer's firmware is too old; version 1.01 or later is needed.";
    }
    return "";
}

void DeviceLink::Forget()
{
    fwVersionText_.clear();
    serialText_.clear();
    fwVersion_ = 0;
    fwRefused_ = false;
}

bool DeviceLink::OpenAndIdentify()
{
    const LinkProblem problem = OpenDevice();
    if (problem != LinkProblem::kNone) {
        Forget();
        problem_ = problem;
        return false;
    }
    // Once refused, the same analyzer stays refused until it is unplugged.
    if (fwRefused_) {
        CloseDevice();
        problem_ = LinkProblem::kFirmwareRefused;
        return false;
    }
    fwVersionText_ = ReadStringDescriptor(kFirmwareStringIndex).value_or("");
    fwVersion_ = FirmwareVersionFromText(fwVersionText_, fwVersion_);
    serialText_ = ReadStringDescriptor(kSerialStringIndex).value_or("");
    serialBytes_ = SerialBytesFromText(serialText_);
    if (fwVersion_ < kMinFirmwareVersion) {
        fwRefused_ = true;
        CloseDevice();
        problem_ = LinkProblem::kFirmwareRefused;
        return false;
    }
    termination_[kCc1] = termination_[kCc2] = kTerminationNone;
    problem_ = LinkProblem::kNone;
    return true;
}

bool DeviceLink::Poll(uint32_t samplingIntervalMs)
{
    if (IsOpen()) {
        if (!DeviceDescriptorReadable())
            Close();
        return IsOpen();
    }
    if (!OpenAndIdentify())
        return false;
    open_.store(true, std::memory_order_release);
    if (samplingIntervalMs != 0)
        SetSamplingInterval(samplingIntervalMs);
    SetTermination(kCc1, kTerminationNone);
    SetTermination(kCc2, kTerminationNone);
    return true;
}

bool DeviceLink::Identify()
{
    if (IsOpen())
        return true;
    if (!OpenAndIdentify())
        return false;
    CloseDevice();
    return true;
}

bool DeviceLink::SendCommand(const CommandPacket& packet)
{
    return IsOpen() && WriteCommand(packet);
}

bool DeviceLink::SetTermination(int line, uint8_t code)
{
    if (!SendCommand(TerminationCommand(line, code)))
        return false;
    termination_[line & 1] = code;
    return true;
}

bool DeviceLink::SetSamplingInterval(uint32_t intervalMs)
{
    return SendCommand(SamplingIntervalCommand(intervalMs));
}

bool DeviceLink::EnterUpdateMode()
{
    return SendCommand(UpdateModeCommand());
}

void DeviceLink::Close()
{
    if (!open_.exchange(false))
        return;
    WakeReader();
    // The reader counted itself in before it looked at open_; a read already
    // under way ends within its timeout.
    while (readsInFlight_.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CloseDevice();
}

size_t DeviceLink::Read(std::span<uint8_t> buffer)
{
    if (buffer.size() > kMaxReadBytes)
        buffer = buffer.first(kMaxReadBytes);
    readsInFlight_.fetch_add(1);
    const size_t n = open_.load() ? ReadStream(buffer) : 0;
    readsInFlight_.fetch_sub(1);
    return n;
}

}  // namespace kovaro
