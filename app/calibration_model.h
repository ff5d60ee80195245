#pragma once
// The Voltage/Current Calibration dialog without its widgets. It works on a
// copy of the six ratios; only the VBUS voltage and current ratios change.
#include <cstdint>
#include <optional>
#include <string>

#include "capture/vbus_info.h"
#include "device/live_readings.h"

namespace kovaro {

// input / raw in parts per million, rounded up to a multiple of 100; none
// when the raw reading is 0.
std::optional<int32_t> CalibrationRatio(int64_t input, int64_t raw);

// What the dialog shows at a refresh.
struct CalibrationTexts {
    std::string rawVoltage, calVoltage, rawCurrent, calCurrent;
    std::string voltageRatio, currentRatio;
    bool voltageStartEnabled = false;
    bool currentStartEnabled = false;
};

class CalibrationModel {
public:
    explicit CalibrationModel(const CalRatios& ratios) : ratios_(ratios) {}

    // Opening: the inputs start from the live raw readings.
    void Prefill(const LiveReadings& raw);
    void SetVoltageInput(std::string text) { voltageInput_ = std::move(text); }
    void SetCurrentInput(std::string text) { currentInput_ = std::move(text); }
    const std::string& VoltageInput() const { return voltageInput_; }
    const std::string& CurrentInput() const { return currentInput_; }

    CalibrationTexts Texts(bool deviceOpen, const LiveReadings& raw) const;
    void StartVoltage(bool deviceOpen, const LiveReadings& raw);
    void StartCurrent(bool deviceOpen, const LiveReadings& raw);
    void ResetVoltage() { ratios_[kCalVbusMv] = kUnityCalRatio; }
    void ResetCurrent() { ratios_[kCalVbusMa] = kUnityCalRatio; }

    const CalRatios& Ratios() const { return ratios_; }

private:
    CalRatios ratios_;
    std::string voltageInput_;
    std::string currentInput_;
};

}  // namespace kovaro
