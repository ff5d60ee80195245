#include "app/calibration_model.h"

#include <charconv>
#include <cstdlib>

#include "capture/text_format.h"
#include "capture/units.h"

namespace kovaro {
namespace {

constexpr int64_t kRatioStep = 100;

// The number the input field holds; none for an empty or foreign text.
std::optional<int64_t> InputValue(const std::string& text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

int32_t AbsCurrent(int16_t ma) { return std::abs(int32_t(ma)); }

std::string RatioText(int32_t ratio) { return Format("Calibration ratio : %.4f", double(float(ratio) / 1000000.0f)); }

}  // namespace

std::optional<int32_t> CalibrationRatio(int64_t input, int64_t raw)
{
    if (raw == 0)
        return std::nullopt;
    int64_t ratio = input * 1000000 / raw;
    if (ratio % kRatioStep != 0)
        ratio = (ratio + kRatioStep) / kRatioStep * kRatioStep;
    if (ratio < 0 || ratio > INT32_MAX)
        return std::nullopt;
    return int32_t(ratio);
}

void CalibrationModel::Prefill(const LiveReadings& raw)
{
    voltageInput_ = std::to_string(raw.vbusMv);
    currentInput_ = std::to_string(AbsCurrent(raw.vbusMa));
}

CalibrationTexts CalibrationModel::Texts(bool deviceOpen, const LiveReadings& raw) const
{
    CalibrationTexts t;
    t.voltageRatio = RatioText(ratios_[kCalVbusMv]);
    t.currentRatio = RatioText(ratios_[kCalVbusMa]);
    if (!deviceOpen)
        return t;
    const int32_t current = AbsCurrent(raw.vbusMa);
    t.rawVoltage = Format("%d [mV]", int(raw.vbusMv));
    t.calVoltage = Format("%d [mV]", int(Calibrate(raw.vbusMv, ratios_[kCalVbusMv])));
    t.rawCurrent = Format("%d [mA]", int(current));
    t.calCurrent = Format("%d [mA]", int(Calibrate(current, ratios_[kCalVbusMa])));
    t.voltageStartEnabled = !voltageInput_.empty();
    t.currentStartEnabled = !currentInput_.empty();
    return t;
}

void CalibrationModel::StartVoltage(bool deviceOpen, const LiveReadings& raw)
{
    const auto input = InputValue(voltageInput_);
    if (!deviceOpen || !input)
        return;
    if (const auto ratio = CalibrationRatio(*input, raw.vbusMv))
        ratios_[kCalVbusMv] = *ratio;
}

void CalibrationModel::StartCurrent(bool deviceOpen, const LiveReadings& raw)
{
    const auto input = InputValue(currentInput_);
    if (!deviceOpen || !input)
        return;
    if (const auto ratio = CalibrationRatio(*input, AbsCurrent(raw.vbusMa)))
        ratios_[kCalVbusMa] = *ratio;
}

}  // namespace kovaro
