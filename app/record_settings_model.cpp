#include "app/record_settings_model.h"

#include <algorithm>
#include <iterator>

#include "app/dialog_texts.h"

namespace kovaro {
namespace {

constexpr int32_t kChoices[] = {1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500, 1000};

}  // namespace

std::span<const int32_t> SamplingIntervalChoices() { return kChoices; }

int SamplingIntervalIndex(int32_t ms)
{
    const auto it = std::lower_bound(std::begin(kChoices), std::end(kChoices), ms);
    return it == std::end(kChoices) ? int(std::size(kChoices)) - 1 : int(it - std::begin(kChoices));
}

std::string SamplingIntervalLabel(int index)
{
    return std::to_string(kChoices[std::clamp(index, 0, int(std::size(kChoices)) - 1)]) + "ms";
}

RecordSettingsModel RecordSettingsModel::From(const AppSettings& s)
{
    RecordSettingsModel m;
    m.intervalIndex = SamplingIntervalIndex(s.recordVbusSamplingIntervalMs);
    m.maxPdCount = s.recordMaxPdPacketCount;
    m.maxVbusCount = s.recordMaxVbusInfoCount;
    m.stopOnOverflow = s.recordCaptureFullStop;
    m.pdAutoRemove = s.recordPdPacketAutoRemove;
    m.vbusAutoRemove = s.recordVbusInfoAutoRemove;
    return m;
}

void RecordSettingsModel::LoadDefault() { *this = RecordSettingsModel{}; }

std::optional<std::string> RecordSettingsModel::Validate() const
{
    if (maxPdCount < kMinPdCount || maxPdCount > kMaxPdCount)
        return RangeMessage(kMinPdCount, kMaxPdCount);
    return std::nullopt;
}

void RecordSettingsModel::ApplyTo(AppSettings& s) const
{
    s.recordMaxVbusInfoCount = int32_t(maxVbusCount);
    s.recordMaxPdPacketCount = int32_t(maxPdCount);
    s.recordCaptureFullStop = stopOnOverflow;
    s.recordPdPacketAutoRemove = pdAutoRemove;
    s.recordVbusInfoAutoRemove = vbusAutoRemove;
    s.recordVbusSamplingIntervalMs = kChoices[std::clamp(intervalIndex, 0, int(std::size(kChoices)) - 1)];
}

}  // namespace kovaro
