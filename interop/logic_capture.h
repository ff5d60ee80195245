#pragma once
// A logic analyzer's capture as the importers hand it on: per channel only the
// samples at which the level changes, so memory follows the traffic, not the
// length of the recording.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kovaro::interop {

struct LogicChannel {
    std::string name;
    bool initialLevel = false;
    // Sample indices at which the level toggles, increasing.
    std::vector<uint64_t> toggles;
    // More toggles than a CC line can carry were seen; `toggles` was dropped.
    bool overflowed = false;
};

// An analog channel held at a coarse step: value k stands for samples from
// k x `stepSamples` on.
struct AnalogChannel {
    std::string name;
    uint64_t stepSamples = 1;
    std::vector<float> values;
};

enum class CaptureFormat : uint8_t { kSigrokSession = 1, kVcd = 2 };

struct LogicCapture {
    CaptureFormat format = CaptureFormat::kSigrokSession;
    uint64_t sampleRateHz = 0;
    uint64_t sampleCount = 0;
    std::vector<LogicChannel> logic;
    std::vector<AnalogChannel> analog;
};

// What a reader returns: the capture, or a message saying why there is none.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string error;

    static Outcome Fail(std::string message) { return Outcome{std::nullopt, std::move(message)}; }
    explicit operator bool() const { return value.has_value(); }
};

// A CC line toggles at most about every 1.6 us; a channel past this many
// toggles carries something else and is not kept.
inline constexpr size_t kMaxTogglesPerChannel = size_t(1) << 26;

}  // namespace kovaro::interop
