#pragma once
// Reads a value change dump (VCD, IEEE 1364): the 1-bit wires become logic
// channels timed in units of the dump's timescale; other variables are skipped.
#include <filesystem>
#include <istream>

#include "interop/logic_capture.h"

namespace kovaro::interop {

Outcome<LogicCapture> ReadVcd(std::istream& in);
Outcome<LogicCapture> ReadVcd(const std::filesystem::path& path);

// A dump declaring more variables than this is refused.
inline constexpr size_t kMaxVcdVariables = 4096;

}  // namespace kovaro::interop
