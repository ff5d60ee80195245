#pragma once
#include <string>

#include "commands.h"
#include "export/export_range.h"
#include "export/supply_options.h"

namespace kovaro::cli {

// A CSV export of the whole capture ("top" to "end"), written while the
// record file is read, so that its memory does not grow with the file. The
// lines, the checks and their messages are those of the export that loads
// the whole capture first, but for the range's: `problem` tells the caller
// which to print. `output` is the file written.
int StreamCsvExport(const ExportOptions& options, const SupplyChecks& supply, std::string& output,
                    RangeProblem& problem);

}  // namespace kovaro::cli
