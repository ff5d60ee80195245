#include "export/supply_options.h"

namespace kovaro {
namespace {

std::string VbusVoltage(const CVbusInfo& s, bool) { return VbusVoltageText(s); }
std::string VbusCurrent(const CVbusInfo& s, bool reversed) { return VbusCurrentText(s, reversed); }
std::string VbusWattage(const CVbusInfo& s, bool reversed) { return VbusPowerText(s, reversed); }
std::string Cc1Voltage(const CVbusInfo& s, bool) { return CcVoltageText(s.cc1Mv); }
std::string Cc1Current(const CVbusInfo& s, bool reversed) { return CcCurrentText(s.cc1Ma, reversed); }
std::string Cc2Voltage(const CVbusInfo& s, bool) { return CcVoltageText(s.cc2Mv); }
std::string Cc2Current(const CVbusInfo& s, bool reversed) { return CcCurrentText(s.cc2Ma, reversed); }

constexpr std::array<SupplyOptionSpec, kSupplyOptionCount> kSupplyOptions = {{
    {"VBUS Voltage", "VBUS Voltage[V]", "vbus-voltage", kColVbusVoltage, VbusVoltage},
    {"VBUS Current", "VBUS Current[A]", "vbus-current", kColVbusCurrent, VbusCurrent},
    {"VBUS Wattage", "VBUS Wattage[W]", "vbus-wattage", kColVbusWattage, VbusWattage},
    {"CC1 Voltage", "CC1 Voltage[V]", "cc1-voltage", kColCc1Voltage, Cc1Voltage},
    {"CC1 Current", "CC1 Current[A]", "cc1-current", kColCc1Current, Cc1Current},
    {"CC2 Voltage", "CC2 Voltage[V]", "cc2-voltage", kColCc2Voltage, Cc2Voltage},
    {"CC2 Current", "CC2 Current[A]", "cc2-current", kColCc2Current, Cc2Current},
}};

}  // namespace

const SupplyOptionSpec& SupplyOptionSpecOf(SupplyOption option) { return kSupplyOptions[option]; }

SupplyOption SupplyOptionFromKey(std::string_view key)
{
    for (size_t i = 0; i < kSupplyOptions.size(); ++i) {
        if (key == kSupplyOptions[i].key)
            return SupplyOption(i);
    }
    return kSupplyOptionCount;
}

}  // namespace kovaro
