#pragma once
// CSV export: one line per supply sample and/or PD packet of a range, merged
// in time order, with the chosen supply values and the message-list columns.
#include <cstddef>
#include <filesystem>
#include <string>

#include "capture/capture_store.h"
#include "export/export_range.h"
#include "export/file_job.h"
#include "export/supply_options.h"
#include "pd/column_table.h"

namespace kovaro {

enum class ExportItems : int { kPdMessages = 0, kSupply = 1, kBoth = 2 };

inline bool ExportsPackets(ExportItems items) { return items != ExportItems::kSupply; }
inline bool ExportsSamples(ExportItems items) { return items != ExportItems::kPdMessages; }

// "PD Messages" when the capture has packets, otherwise "Voltage / Current";
// an automatic export takes "Both" when there are packets.
ExportItems DefaultExportItems(const CCaptureStore& store, bool automatic = false);

struct CsvExportOptions {
    ExportItems items = ExportItems::kPdMessages;
    bool visibleColumnsOnly = true;
    // A checked option counts even when the items leave its box disabled: a
    // "PD Messages" export still carries the checked supply values per packet.
    SupplyChecks supply = kAllSupplyChecked;
    bool reverseCurrent = false;
    // The column configuration as it stood when the export started.
    ColumnTable columns = DefaultColumnInfo;
};

// Lines end with CR LF; every field stands between double quotes, as it is.
std::string CsvHeaderLine(const CsvExportOptions& options);
std::string CsvSampleLine(const CVbusInfo& sample, int64_t displayTime, const CsvExportOptions& options);
std::string CsvPacketLine(CCCPacket& packet, int64_t idleTimeUs, const CsvExportOptions& options);

// Everything the worker needs, taken on the thread that owns the store. The
// store must not change until the job has finished (no recording runs).
struct CsvExportJob {
    CCaptureStore* store = nullptr;
    ExportRange range;
    CsvExportOptions options;
    size_t sampleCount = 0;
    size_t packetCount = 0;
    std::filesystem::path output;
};

// Also gives every packet of the range its supply values now, so that the
// worker only reads packets that the views may be reading at the same time.
CsvExportJob PrepareCsvExport(CCaptureStore& store, const ExportRange& range, const CsvExportOptions& options,
                              const std::filesystem::path& output);

// Creates (or truncates) the file and writes the header and the lines; never
// over the record file the capture was read from. The
// progress is the share of samples visited; 0 when no samples are exported.
// An abort keeps the lines written so far.
JobResult RunCsvExport(const CsvExportJob& job, JobControl& control);

}  // namespace kovaro
