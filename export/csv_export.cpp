#include "export/csv_export.h"

#include "capture/text_format.h"
#include "export/csv_file.h"
#include "export/file_copy.h"
#include "pd/column_text.h"
#include "pd/packet_texts.h"

namespace kovaro {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kTimestampHeader[] = "Timestamp[us]";

void AppendField(std::string& line, std::string_view text)
{
    if (!line.empty())
        line += ',';
    line += '"';
    line += text;
    line += '"';
}

template <class Each>
void ForEachCheckedSupply(const CsvExportOptions& options, Each each)
{
    for (size_t i = 0; i < kSupplyOptionCount; ++i) {
        if (options.supply[i])
            each(SupplyOptionSpecOf(SupplyOption(i)));
    }
}

}  // namespace

ExportItems DefaultExportItems(const CCaptureStore& store, bool automatic)
{
    if (store.PacketCount() == 0)
        return ExportItems::kSupply;
    return automatic ? ExportItems::kBoth : ExportItems::kPdMessages;
}

std::string CsvHeaderLine(const CsvExportOptions& options)
{
    std::string line;
    AppendField(line, kTimestampHeader);
    ForEachCheckedSupply(options, [&](const SupplyOptionSpec& spec) { AppendField(line, spec.header); });
    if (ExportsPackets(options.items)) {
        for (ColumnId column : CsvColumns(options.columns, options.visibleColumnsOnly))
            AppendField(line, ColumnShortTitle(column));
    }
    return line + kLineEnd;
}

std::string CsvSampleLine(const CVbusInfo& sample, int64_t displayTime, const CsvExportOptions& options)
{
    std::string line;
    AppendField(line, Format("%lld", static_cast<long long>(displayTime)));
    ForEachCheckedSupply(options, [&](const SupplyOptionSpec& spec) {
        AppendField(line, spec.sampleText(sample, options.reverseCurrent));
    });
    return line + kLineEnd;
}

std::string CsvPacketLine(CCCPacket& packet, int64_t idleTimeUs, const CsvExportOptions& options)
{
    std::string line;
    AppendField(line, Format("%lld", static_cast<long long>(PacketDisplayTime(packet))));
    ForEachCheckedSupply(options, [&](const SupplyOptionSpec& spec) {
        AppendField(line, ColumnText(packet, spec.packetColumn, options.reverseCurrent));
    });
    if (ExportsPackets(options.items))
        line += CsvRow(packet, options.visibleColumnsOnly, options.reverseCurrent, idleTimeUs, options.columns);
    return line + kLineEnd;
}

CsvExportJob PrepareCsvExport(CCaptureStore& store, const ExportRange& range, const CsvExportOptions& options,
                              const std::filesystem::path& output)
{
    CsvExportJob job{&store, range, options, store.SampleCount(), store.PacketCount(), output};
    if (ExportsPackets(options.items)) {
        for (size_t i = 0; i < job.packetCount; ++i) {
            CCCPacket& packet = *store.PacketAt(i);
            if (range.Contains(store.DisplayTime(packet.relTimeUs)))
                AttachSupplySample(packet);
        }
    }
    return job;
}

JobResult RunCsvExport(const CsvExportJob& job, JobControl& control)
{
    if (!job.store->Path().empty() && SameFile(job.output, job.store->Path()))
        return JobResult::kOutputIsInput;
    CsvFile file;
    if (!file.Create(job.output))
        return JobResult::kCannotCreateOutput;
    const CsvExportOptions& options = job.options;
    CCaptureStore& store = *job.store;
    if (!file.Write(CsvHeaderLine(options)))
        return JobResult::kWriteFailed;

    const size_t samples = ExportsSamples(options.items) ? job.sampleCount : 0;
    const size_t packets = ExportsPackets(options.items) ? job.packetCount : 0;
    size_t si = 0;
    size_t pi = 0;
    // Idle times count from the first captured packet, as the list shows them,
    // so every packet moves the clock, in the range or not.
    IdleTimeClock idle;
    while (si < samples || pi < packets) {
        if (control.AbortRequested()) {
            file.Close();
            return JobResult::kAborted;
        }
        const CVbusInfo* sample = si < samples ? store.SampleAt(si) : nullptr;
        CCCPacket* packet = pi < packets ? store.PacketAt(pi) : nullptr;
        // At equal times the packet goes first.
        if (sample && (!packet || sample->relTimeUs < packet->relTimeUs)) {
            ++si;
            const int64_t t = store.DisplayTime(sample->relTimeUs);
            if (job.range.Contains(t) && !file.Write(CsvSampleLine(*sample, t, options)))
                return JobResult::kWriteFailed;
            control.SetProgress(PercentOf(si, job.sampleCount));
        } else {
            ++pi;
            const int64_t idleUs = idle.Next(*packet);
            if (job.range.Contains(store.DisplayTime(packet->relTimeUs)) &&
                !file.Write(CsvPacketLine(*packet, idleUs, options)))
                return JobResult::kWriteFailed;
        }
    }
    return file.Close() ? JobResult::kSuccess : JobResult::kWriteFailed;
}

}  // namespace kovaro
