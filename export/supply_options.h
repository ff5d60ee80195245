#pragma once
// The seven supply values a CSV export can carry, in the order of its columns.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "capture/vbus_info.h"
#include "pd/column_ids.h"

namespace kovaro {

enum SupplyOption : size_t {
    kSupplyVbusVoltage,
    kSupplyVbusCurrent,
    kSupplyVbusWattage,
    kSupplyCc1Voltage,
    kSupplyCc1Current,
    kSupplyCc2Voltage,
    kSupplyCc2Current,
    kSupplyOptionCount,
};

struct SupplyOptionSpec {
    const char* label;   // the check box
    const char* header;  // the CSV column title
    const char* key;     // how scripts name it
    ColumnId packetColumn;  // the message-list column a packet line takes the value from
    // The value of a sample line; `reversed` is the user's current direction.
    std::string (*sampleText)(const CVbusInfo& sample, bool reversed);
};

const SupplyOptionSpec& SupplyOptionSpecOf(SupplyOption option);

// Check states, indexed by SupplyOption.
using SupplyChecks = std::array<bool, kSupplyOptionCount>;
inline constexpr SupplyChecks kAllSupplyChecked = {true, true, true, true, true, true, true};

// The option a key names; kSupplyOptionCount when none.
SupplyOption SupplyOptionFromKey(std::string_view key);

}  // namespace kovaro
