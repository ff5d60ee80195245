#pragma once
// The analog channels that carry the supply readings, by name: the names the
// exporter writes and the other spellings the importer accepts.
#include <array>
#include <optional>
#include <string_view>

namespace kovaro::interop {

enum SupplyQuantity { kVbusVolts, kVbusAmps, kCc1Volts, kCc1Amps, kCc2Volts, kCc2Amps, kSupplyQuantityCount };

struct SupplyChannelName {
    std::string_view exported;
    // Accepted names, compared without case, spaces, '_' or '-'.
    std::array<std::string_view, 4> aliases;
};

inline constexpr std::array<SupplyChannelName, kSupplyQuantityCount> kSupplyChannelNames{{
    {"VBUS_V", {"vbusv", "vbus", "vbusvoltage", "vbusvolts"}},
    {"VBUS_I", {"vbusi", "vbusa", "vbuscurrent", "ibus"}},
    {"CC1_V", {"cc1v", "cc1voltage", "cc1volts", "vcc1"}},
    {"CC1_I", {"cc1i", "cc1a", "cc1current", "icc1"}},
    {"CC2_V", {"cc2v", "cc2voltage", "cc2volts", "vcc2"}},
    {"CC2_I", {"cc2i", "cc2a", "cc2current", "icc2"}},
}};

// The quantity an analog channel of this name carries, if any.
std::optional<SupplyQuantity> SupplyQuantityOf(std::string_view channelName);

}  // namespace kovaro::interop
