#pragma once
// The settings a recording runs with, as the settings store keeps them.
#include <cstdint>
#include <string>

#include "capture/capture_store.h"

namespace kovaro {

struct RecordSettings {
    std::string folder;                    // "RecordFileFolder", resolved to a real folder
    std::string caption = "RAViveriv";     // "RecordFileCaption"
    uint32_t maxFileSizeMb = 100;          // "RecordMaxFileSizeMB", 1..9999
    uint32_t samplingIntervalMs = 10;      // "RecordVbusSamplingIntervalMS"; 0: not sent
    int32_t maxPdCount = CCaptureStore::kDefaultMaxPdCount;      // "RecordMaxPDPacketCount"
    int32_t maxVbusCount = CCaptureStore::kDefaultMaxVbusCount;  // "RecordMaxVbusInfoCount"
    bool doNotAskAgain = false;            // "RecordDoNotAskAgain"
    bool appendTimestamp = false;          // "RecordAppendTimestamp"
    bool multipleFiles = false;            // "RecordMultiCaptureFile"
    bool captureFullStop = false;          // "RecordCaptureFullStop"
    bool pdAutoRemove = false;             // "RecordPDPacketAutoRemove"
    bool vbusAutoRemove = false;           // "RecordVbusInfoAutoRemove"
    // Not a stored setting: the command line keeps earlier recordings.
    bool keepExistingFiles = false;
};

}  // namespace kovaro
