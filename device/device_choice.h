#pragma once
// The analyzer a program talks to, chosen by name: "usb" for the one on the
// bus, "sim" or "sim:SCENARIO" for the simulated analyzer playing a built-in
// scenario in real time and streaming on after its last event, as a real one
// does until it is unplugged.
#include <memory>
#include <string>

#include "device/device_link.h"

namespace kovaro {

inline constexpr char kUsbDeviceName[] = "usb";
inline constexpr char kSimDeviceName[] = "sim";
inline constexpr char kDefaultSimScenario[] = "long";

// Null with `error` set when the name is not usable.
std::unique_ptr<DeviceLink> OpenDeviceByName(const std::string& device, std::string& error);

}  // namespace kovaro
