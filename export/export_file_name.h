#pragma once
// The name an export is written to: derived from the record file, and kept
// ending in the extension of the chosen export type.
#include <string>
#include <string_view>

#include "export/numbered_file_name.h"

namespace kovaro {

enum class ExportType : int { kCsv = 0, kKvr = 1 };

std::string_view ExportExtension(ExportType type);

// The record file's path without ".kvr" (any case), then "_export" and the
// type's extension; a number " (n)" keeps it from replacing an existing file.
// When every numbered name is taken the plain name is used after all.
std::string DefaultExportFileName(std::string_view recordPath, ExportType type,
                                  const FileExists& exists = PathExists);

// After a change of type: the other type's extension is replaced, a name
// ending in neither gets the extension appended.
std::string FixExportExtension(std::string_view name, ExportType type);

}  // namespace kovaro
