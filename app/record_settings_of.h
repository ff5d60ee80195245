#pragma once
// The engine's view of the recording settings, taken from the application's.
#include "app/settings_store.h"
#include "device/record_settings.h"

namespace kovaro {

RecordSettings RecordSettingsOf(const AppSettings& settings);

}  // namespace kovaro
