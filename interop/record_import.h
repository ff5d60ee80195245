#pragma once
// Writes a logic capture of the CC lines as a record file, through the same
// analyzer stream model the simulator uses, so the result is a record file in
// every respect: header, calibration, numbered edge blocks with fillers,
// samples, and a note of where it came from.
#include <filesystem>
#include <optional>
#include <string>

#include "interop/channel_choice.h"
#include "interop/import_note.h"
#include "interop/logic_capture.h"
#include "interop/time_base.h"

namespace kovaro::interop {

struct ImportOptions {
    std::optional<std::string> cc1Channel;  // names to look for; by default CC1, CC2 or BMC traffic
    std::optional<std::string> cc2Channel;
};

// The supply is sampled every 10 ms, as the analyzer does by default.
inline constexpr uint32_t kImportSamplingMs = 10;

// Converts `capture` into the record file `output`. Returns the note written
// into it, or the reason the capture cannot be converted.
Outcome<ImportNote> WriteImportedRecord(const LogicCapture& capture, const ImportOptions& options,
                                        const std::filesystem::path& output);

// Reads a .sr or .vcd file (by its content: a zip archive or text) and converts it.
Outcome<ImportNote> ImportCapture(const std::filesystem::path& input, const ImportOptions& options,
                                  const std::filesystem::path& output);

}  // namespace kovaro::interop
