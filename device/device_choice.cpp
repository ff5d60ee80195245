#include "device/device_choice.h"

#include "device/libusb_link.h"
#include "device/simulated_link.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro {
namespace {

constexpr uint64_t kOpenEndedUs = uint64_t(1) << 40;

}  // namespace

std::unique_ptr<DeviceLink> OpenDeviceByName(const std::string& device, std::string& error)
{
    if (device == kUsbDeviceName)
        return std::make_unique<LibusbLink>();
    const std::string prefix = std::string(kSimDeviceName) + ":";
    if (device != kSimDeviceName && device.rfind(prefix, 0) != 0) {
        error = "unknown device '" + device + "' (usb, sim or sim:SCENARIO)";
        return nullptr;
    }
    const std::string name = device == kSimDeviceName ? kDefaultSimScenario : device.substr(prefix.size());
    std::optional<sim::Scenario> scenario = sim::BuiltinScenario(name);
    if (!scenario) {
        std::string names;
        for (std::string_view n : sim::BuiltinScenarioNames())
            names += (names.empty() ? "" : ", ") + std::string(n);
        error = "'" + name + "' is not a built-in scenario (" + names + ")";
        return nullptr;
    }
    scenario->durationUs = kOpenEndedUs;
    auto stream =
        std::make_unique<sim::ScenarioStream>(std::move(*scenario), sim::AnalyzerConfig{}, sim::Pacing::kRealTime);
    return std::make_unique<SimulatedLink>(std::move(stream));
}

}  // namespace kovaro
