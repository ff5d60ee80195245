#pragma once
// The Record Settings dialog without its widgets: the sampling interval
// choice, the two count limits and the three overflow flags.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/settings_store.h"

namespace kovaro {

// The intervals the list offers, in list order.
std::span<const int32_t> SamplingIntervalChoices();
// The list entry of a stored interval: the first choice at least as long.
int SamplingIntervalIndex(int32_t ms);
// "10ms".
std::string SamplingIntervalLabel(int index);

struct RecordSettingsModel {
    static constexpr int64_t kMinPdCount = 100;
    static constexpr int64_t kMaxPdCount = 100000;
    static constexpr int kDefaultIntervalIndex = 4;  // 10 ms

    int intervalIndex = kDefaultIntervalIndex;
    int64_t maxPdCount = AppSettings::kDefaultMaxPdCount;
    int64_t maxVbusCount = AppSettings::kDefaultMaxVbusCount;
    bool stopOnOverflow = false;
    bool pdAutoRemove = false;
    bool vbusAutoRemove = false;

    static RecordSettingsModel From(const AppSettings& settings);
    void LoadDefault();
    // The message that keeps the dialog open, or none when OK may close it.
    std::optional<std::string> Validate() const;
    void ApplyTo(AppSettings& settings) const;
};

}  // namespace kovaro
