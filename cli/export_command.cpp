#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "capture/capture_store.h"
#include "commands.h"
#include "export/csv_export.h"
#include "export/export_file_name.h"
#include "export/export_range.h"
#include "export/kvr_export.h"
#include "export/marker_choice.h"
#include "file_job_runner.h"
#include "interop/sigrok_session_writer.h"
#include "load_capture.h"
#include "output_check.h"
#include "streamed_csv_export.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

constexpr std::string_view kPacketPrefix = "packet:";
constexpr std::string_view kMarkerPrefix = "marker:";

std::optional<MarkerKind> MarkerKindFromName(std::string_view name)
{
    if (name.size() != 1)
        return std::nullopt;
    for (MarkerKind kind : {MarkerKind::kA, MarkerKind::kB, MarkerKind::kO, MarkerKind::kX}) {
        if (name[0] == char(kind) || name[0] == char(char(kind) - 'A' + 'a'))
            return kind;
    }
    return std::nullopt;
}

// "top" (or "end"), "packet:N" or "marker:A|B|O|X", resolved against the
// offered markers. Prints what is wrong and returns none.
std::optional<RangeBound> ParseBound(const std::string& text, std::string_view edgeName, const char* option,
                                     const std::vector<MarkerChoice>& markers)
{
    const std::string_view t = text;
    if (t == edgeName)
        return RangeBound{};
    if (t.starts_with(kPacketPrefix)) {
        const std::string_view digits = t.substr(kPacketPrefix.size());
        uint32_t number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
            return RangeBound{BoundMode::kPacketNumber, number, {}};
    } else if (t.starts_with(kMarkerPrefix)) {
        if (const std::optional<MarkerKind> kind = MarkerKindFromName(t.substr(kMarkerPrefix.size()))) {
            if (const std::optional<size_t> entry = FindMarkerChoice(markers, *kind))
                return RangeBound{BoundMode::kMarker, 0, entry};
            std::fprintf(stderr, "kovaro-cli: %s %s: marker %c is not set in this capture\n", option, text.c_str(),
                         char(*kind));
            return std::nullopt;
        }
    }
    std::fprintf(stderr, "kovaro-cli: %s %s: expected %s, packet:N or marker:A|B|O|X\n", option, text.c_str(),
                 std::string(edgeName).c_str());
    return std::nullopt;
}

const char* RangeProblemText(RangeProblem problem)
{
    switch (problem) {
    case RangeProblem::kNone:
        return "";
    case RangeProblem::kFromNeedsSamples:
        return "--from top needs a capture with supply samples";
    case RangeProblem::kFromNeedsPackets:
        return "--from packet:N needs a capture with packets";
    case RangeProblem::kFromNumberPastEnd:
        return "--from packet:N is past the last packet";
    case RangeProblem::kFromNoMarker:
        return "--from names no marker";
    case RangeProblem::kToNeedsSamples:
        return "--to end needs a capture with supply samples";
    case RangeProblem::kToNeedsPackets:
        return "--to packet:N needs a capture with packets";
    case RangeProblem::kToNoMarker:
        return "--to names no marker";
    case RangeProblem::kStartAfterEnd:
        return "the range starts after it ends";
    }
    return "";
}

// `report`: print what is wrong with the list.
std::optional<SupplyChecks> ParseSupply(const std::string& list, bool report = true)
{
    if (list == "all")
        return kAllSupplyChecked;
    SupplyChecks checks{};
    if (list == "none")
        return checks;
    std::string_view rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view key = rest.substr(0, comma);
        const SupplyOption option = SupplyOptionFromKey(key);
        if (option == kSupplyOptionCount) {
            if (!report)
                return std::nullopt;
            std::string keys;
            for (size_t i = 0; i < kSupplyOptionCount; ++i)
                keys += std::string(i ? ", " : "") + SupplyOptionSpecOf(SupplyOption(i)).key;
            std::fprintf(stderr, "kovaro-cli: --supply: unknown value '%s' (known: %s, or all, none)\n",
                         std::string(key).c_str(), keys.c_str());
            return std::nullopt;
        }
        checks[option] = true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return checks;
}

void ReportRangeProblem(const std::string& path, RangeProblem problem)
{
    std::fprintf(stderr, "kovaro-cli: cannot export from '%s': %s\n", path.c_str(), RangeProblemText(problem));
}

// A CSV export of the whole capture is written while the file is read; one
// with a bad supply list loads first, so that its errors come in their order.
std::optional<SupplyChecks> StreamableSupply(const ExportOptions& o)
{
    if (o.kvr || o.from != "top" || o.to != "end")
        return std::nullopt;
    return o.supply.empty() ? kAllSupplyChecked : ParseSupply(o.supply, false);
}

// Loads, checks and exports; the status line is closed when it returns.
int Export(const ExportOptions& o, std::string& output)
{
    if (const std::optional<SupplyChecks> supply = StreamableSupply(o)) {
        RangeProblem problem = RangeProblem::kNone;
        const int status = StreamCsvExport(o, *supply, output, problem);
        if (problem != RangeProblem::kNone)
            ReportRangeProblem(o.path, problem);
        return status;
    }
    // Packet numbers and markers need the whole capture to be found.
    TerminalStatus status;
    CCaptureStore store(&status);
    if (!LoadCapture(store, o.path))
        return 1;

    const std::vector<MarkerChoice> markers = BuildMarkerList(store, SavedGraphMarkers(store));
    const std::optional<RangeBound> from = ParseBound(o.from, "top", "--from", markers);
    const std::optional<RangeBound> to = ParseBound(o.to, "end", "--to", markers);
    if (!from || !to)
        return 1;
    const RangeValidation range = ValidateRange(store, markers, *from, *to);
    if (!range.range) {
        ReportRangeProblem(o.path, range.problem);
        return 1;
    }
    if (to->mode == BoundMode::kPacketNumber && range.toNumber != to->number)
        std::fprintf(stderr, "kovaro-cli: --to packet:%u is past the last packet; exporting to packet:%u\n",
                     unsigned(to->number), unsigned(range.toNumber));

    const ExportType type = o.kvr ? ExportType::kKvr : ExportType::kCsv;
    output = o.output.empty() ? DefaultExportFileName(o.path, type) : o.output;

    CFileWorker::Job job;
    if (type == ExportType::kKvr) {
        job = [path = o.path, slice = KvrSliceBytes(store, *range.range), output](JobControl& control) {
            return WriteKvrExport(path, slice, output, control);
        };
    } else {
        CsvExportOptions options;
        options.items = o.items.value_or(DefaultExportItems(store));
        options.visibleColumnsOnly = !o.allColumns;
        options.reverseCurrent = o.reverseCurrent;
        options.columns = columnTable;
        if (!o.supply.empty()) {
            const std::optional<SupplyChecks> supply = ParseSupply(o.supply);
            if (!supply)
                return 1;
            options.supply = *supply;
        }
        job = [prepared = PrepareCsvExport(store, *range.range, options, output)](JobControl& control) {
            return RunCsvExport(prepared, control);
        };
    }

    const JobResult result = RunFileJob(std::move(job), kExportTexts, status);
    if (result != JobResult::kSuccess)
        ReportJobFailure(result, kExportTexts, o.path, output);
    return ExitStatusOf(result);
}

int ExportSigrokSession(const ExportOptions& o)
{
    std::string output = o.output;
    if (output.empty()) {
        output = o.path;
        if (output.size() >= 4 && std::filesystem::path(output).extension() == ".kvr")
            output.resize(output.size() - 4);
        output += "_export.sr";
    }
    const std::string error = interop::WriteSigrokSession(o.path, output);
    if (!error.empty()) {
        std::fprintf(stderr, "kovaro-cli: cannot export '%s' as a sigrok session: %s\n", o.path.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}

}  // namespace

int RunExport(const ExportOptions& options)
{
    if (options.sr)
        return ExportSigrokSession(options);
    std::string output;
    const int status = Export(options, output);
    if (status == 0)
        std::printf("%s\n", output.c_str());
    return FinishOutput(status);
}

}  // namespace kovaro::cli
