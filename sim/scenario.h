#pragma once
// A timed list of PD transmissions and supply events, written in a small text
// format (see sim/README.md) or taken from the built-in set.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/bmc.h"
#include "sim/pd_encoder.h"
#include "sim/supply_model.h"

namespace kovaro::sim {

struct Transmission {
    uint64_t startNs = 0;  // since the scenario start
    int channel = 0;       // 0 = CC1, 1 = CC2
    PdMessage message;
    std::vector<uint8_t> bits;  // as sent, bit errors included
    BmcOptions bmc;

    // When the line is released: the last bit, its closing edge and a
    // possible return to low.
    uint64_t EndNs() const;
};

// Times and durations of a scenario go up to about eleven days: far past any
// test, and far below where nanoseconds stop fitting into 64 bits.
inline constexpr uint64_t kMaxScenarioSeconds = 1000000;
inline constexpr uint64_t kMaxScenarioTimeNs = kMaxScenarioSeconds * 1000000000;

struct Scenario {
    std::vector<Transmission> transmissions;  // in time order
    std::vector<SupplyEvent> supply;          // in time order
    // Everything from repeatFromUs on repeats every repeatPeriodUs (0: once)
    // until durationUs.
    uint64_t repeatFromUs = 0;
    uint64_t repeatPeriodUs = 0;
    uint64_t durationUs = 0;
};

struct ScenarioParse {
    std::optional<Scenario> scenario;
    int errorLine = 0;  // 1-based, when scenario is empty
    std::string error;
};

ScenarioParse ParseScenario(std::string_view text);

std::span<const std::string_view> BuiltinScenarioNames();
// The text of a built-in scenario; empty for an unknown name.
std::string_view BuiltinScenarioText(std::string_view name);
std::optional<Scenario> BuiltinScenario(std::string_view name);

}  // namespace kovaro::sim
