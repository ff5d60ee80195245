#pragma once
// How the application tells and converts logic analyzer captures that the
// user opens in place of a record file.
#include <string>
#include <string_view>

#include "interop/record_import.h"

namespace kovaro::interop {

// The open dialog's second filter, after the record files.
inline constexpr std::string_view kLogicCaptureFilter = "Logic Analyzer Captures (*.sr *.vcd)";

// By the name: .sr or .vcd in any letter case.
bool IsLogicCaptureFile(const std::string& path);

// A fresh name in the temporary folder for a converted capture's record file.
std::string ConvertedRecordPath();

}  // namespace kovaro::interop
