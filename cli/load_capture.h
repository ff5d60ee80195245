#pragma once
#include <string>

#include "capture/capture_store.h"

namespace kovaro::cli {

// Loads a record file into the store; prints one clear error line on stderr
// and returns false when the file cannot be read.
bool LoadCapture(CCaptureStore& store, const std::string& path);

}  // namespace kovaro::cli
