#pragma once
#include <string>

#include "capture/capture_store.h"
#include "capture/record_stream.h"

namespace kovaro::cli {

// Whether LoadCapture leaves packets without a valid message as the plain
// bit recovery reads them (--strict), instead of giving them a second reading.
void SetStrictDecoding(bool strict);

// Loads a record file into the store; prints one clear error line on stderr
// and returns false when the file cannot be read or does not fit in memory.
bool LoadCapture(CCaptureStore& store, const std::string& path);

// LoadCapture for a command that takes the records while the file is read
// (see RecordStream), so that its memory does not grow with the file. The
// error line comes as from LoadCapture, after what was handed over.
bool StreamCapture(CCaptureStore& store, const std::string& path, const RecordStream::Handlers& handlers);

// LoadCapture, and also refused (with its line) when the file holds not one
// whole block: a file shorter than a block reads as an empty capture.
bool LoadRecordFile(CCaptureStore& store, const std::string& path);

}  // namespace kovaro::cli
