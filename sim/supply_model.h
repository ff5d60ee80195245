#pragma once
// VBUS and the two CC lines of a monitored Type-C link over time, as the
// analyzer samples them.
#include <cstdint>
#include <deque>

#include "sim/analyzer_stream.h"

namespace kovaro::sim {

// What a source's Rp advertises; a sink's Rd turns it into one of the vRd ranges.
enum class RpLevel : uint8_t { kDefault, k1A5, k3A0 };

// A voltage in the middle of the vRd range of each Rp level.
uint16_t VrdMillivolts(RpLevel level);

inline constexpr uint16_t kVsafe5vMv = 5000;
inline constexpr uint16_t kVconnMv = 5000;
inline constexpr int kVconnLoadMa = 30;

// Raw current word the analyzer sends for `ma` milliamperes (the host scales
// raw words by 1500/1598).
int16_t RawFromMilliamps(int ma);

struct SupplyEvent {
    enum Kind : uint8_t {
        kAttach,      // VBUS to 5 V, Rd meets Rp on the active CC line
        kDetach,      // everything to 0
        kVbus,        // ramp VBUS to `value` mV over `rampUs`
        kLoad,        // VBUS load current `value` mA
        kVconn,       // VCONN on the other CC line: `value` 1 on, 0 off
        kRp,          // `value` is an RpLevel
        kActiveLine,  // `value` 0 = CC1, 1 = CC2
        kTermination, // the analyzer's own termination: line `line`, code `value`
    };
    uint64_t atUs = 0;
    Kind kind = kAttach;
    int32_t value = 0;
    uint32_t rampUs = 0;
    int line = 0;
};

// Termination codes of the analyzer's set-termination command.
enum TerminationCode : uint8_t { kTermNone, kTermRa, kTermRd, kTermRpDefault, kTermRp1A5, kTermRp3A0 };

class SupplyModel {
public:
    // Events are applied when sampling reaches their time; add them before that.
    void Add(const SupplyEvent& event);
    // Samples must be taken in increasing time.
    SampleRecord Sample(uint64_t relUs);

    uint16_t VbusMvAt(uint64_t relUs) const;

private:
    void Apply(const SupplyEvent& event);
    uint16_t CcMv(int line) const;

    std::deque<SupplyEvent> pending_;
    bool attached_ = false;
    uint16_t vbusFrom_ = 0;
    uint16_t vbusTo_ = 0;
    uint64_t rampStartUs_ = 0;
    uint32_t rampUs_ = 0;
    int loadMa_ = 0;
    bool vconn_ = false;
    RpLevel rp_ = RpLevel::k3A0;
    int activeLine_ = 0;
    uint8_t termination_[2] = {kTermNone, kTermNone};
};

}  // namespace kovaro::sim
