#pragma once
// The `metadata` file of a sigrok session (version 2): an INI text whose
// section "device 1" says the sample rate, the bytes per logic sample and the
// channel names.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "interop/logic_capture.h"

namespace kovaro::interop {

struct SigrokMetadata {
    uint64_t sampleRateHz = 0;
    unsigned unitSize = 1;
    unsigned totalProbes = 0;
    unsigned totalAnalog = 0;
    std::string captureFile = "logic-1";
    std::map<unsigned, std::string> probeNames;   // 1-based, as "probeN"
    std::map<unsigned, std::string> analogNames;  // numbered after the probes, as "analogN"
};

// Limits beyond which a session is refused rather than trusted.
inline constexpr uint64_t kMaxSampleRateHz = 100'000'000'000ull;
inline constexpr unsigned kMaxUnitSize = 8;
inline constexpr unsigned kMaxAnalogChannels = 64;

Outcome<SigrokMetadata> ParseSigrokMetadata(std::string_view text);

// "2.4 MHz", "200 kHz", "1000000": the rate in Hz; 0 when it is none of these.
uint64_t ParseSampleRate(std::string_view text);

// The form sigrok writes: "2400 kHz", "6 MHz", "1234 Hz".
std::string SampleRateText(uint64_t hz);

}  // namespace kovaro::interop
