#include "streamed_csv_export.h"

#include "export/csv_export.h"
#include "export/csv_file.h"
#include "export/export_file_name.h"
#include "export/file_copy.h"
#include "file_job_runner.h"
#include "interrupts.h"
#include "load_capture.h"
#include "pd/column_text.h"
#include "pd/packet_texts.h"
#include "terminal_status.h"

namespace kovaro::cli {

int StreamCsvExport(const ExportOptions& o, const SupplyChecks& supply, std::string& output, RangeProblem& problem)
{
    output = o.output.empty() ? DefaultExportFileName(o.path, ExportType::kCsv) : o.output;
    CsvExportOptions options;
    options.visibleColumnsOnly = !o.allColumns;
    options.reverseCurrent = o.reverseCurrent;
    options.columns = columnTable;
    options.supply = supply;
    // Without a choice the items are the PD messages when the capture has
    // packets: until the first packet the file is written as a supply
    // export, and it starts over as a message export with that packet.
    bool itemsKnown = o.items.has_value();
    options.items = o.items.value_or(ExportItems::kSupply);

    TerminalStatus status;
    CCaptureStore store(&status);
    InterruptGuard interrupts;
    CsvFile file;
    bool created = false;
    JobResult result = JobResult::kSuccess;
    // The range needs a sample, and no packet comes before the first one: the
    // file is made with the first record, never for a capture the range refuses.
    const auto create = [&] {
        if (SameFile(output, o.path))
            result = JobResult::kOutputIsInput;
        else if (!file.Create(output))
            result = JobResult::kCannotCreateOutput;
        else if (!file.Write(CsvHeaderLine(options)))
            result = JobResult::kWriteFailed;
        created = result == JobResult::kSuccess;
        return created;
    };
    const auto write = [&](const std::string& line) {
        if (!file.Write(line))
            result = JobResult::kWriteFailed;
        return result == JobResult::kSuccess;
    };

    // Idle times count from the first captured packet, as the list shows them.
    IdleTimeClock idle;
    RecordStream::Handlers handlers;
    handlers.packet = [&](CCCPacket& packet) {
        if (!itemsKnown) {
            itemsKnown = true;
            options.items = ExportItems::kPdMessages;
            created = false;
        }
        if (!created && !create())
            return false;
        const int64_t idleUs = idle.Next(packet);
        if (!ExportsPackets(options.items))
            return true;
        AttachSupplySample(packet);
        return write(CsvPacketLine(packet, idleUs, options));
    };
    handlers.sample = [&](const CVbusInfo& sample) {
        if (!created && !create())
            return false;
        return !ExportsSamples(options.items) ||
               write(CsvSampleLine(sample, store.DisplayTime(sample.relTimeUs), options));
    };
    handlers.step = [&] {
        if (InterruptGuard::Raised())
            result = JobResult::kAborted;
        return result == JobResult::kSuccess;
    };
    if (!StreamCapture(store, o.path, handlers) && result == JobResult::kSuccess)
        return 1;
    if (result == JobResult::kSuccess && !created) {
        problem = RangeProblem::kFromNeedsSamples;
        return 1;
    }
    if (created && !file.Close() && result == JobResult::kSuccess)
        result = JobResult::kWriteFailed;
    if (result == JobResult::kSuccess)
        status.ShowStatus(CompletionOf(kExportTexts, false).statusText);
    else
        ReportJobFailure(result, kExportTexts, o.path, output);
    return ExitStatusOf(result);
}

}  // namespace kovaro::cli
