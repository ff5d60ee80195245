#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
#include <optional>
#include <string>

#include "export/csv_export.h"
#include "views/packet_criteria.h"

namespace kovaro::cli {

enum class DecodeFormat { Table, Csv, Jsonl };

struct DecodeOptions {
    DecodeFormat format = DecodeFormat::Table;
    // Comma-separated ColumnIds or short titles, or "all"; empty for the
    // message list's default columns.
    std::string columns;
    bool reverseCurrent = false;
    // Criteria of the display filter (key=value|value,...); empty prints every packet.
    std::string filter;
};

int RunDecode(const std::string& path, const DecodeOptions& options);
int RunInfo(const std::string& path);

struct FindOptions {
    std::string path;
    std::string expression;
    std::optional<int64_t> from;  // search after (or, backward, before) this packet
    bool backward = false;
    bool reverseCurrent = false;
};
// Exit 0 with "index<TAB>ColumnId<TAB>title" on stdout, 1 when nothing matches, 2 on errors.
int RunFind(const FindOptions& options);
// Criteria from an expression; prints the error and returns nothing when it is bad.
std::optional<PacketCriteria> ParseCriteriaOption(const std::string& expression);

struct SimulateOptions {
    std::string scenario;  // a built-in scenario name or a scenario file
    std::string output;
    std::optional<uint64_t> seed;
    std::optional<double> durationS;
    std::optional<double> sizeMb;
    int tickDivisor = 20;
    unsigned intervalMs = 10;
};
int RunSimulate(const SimulateOptions& options);

// The tree of one packet and the field list of one of its nodes (by default
// the node the tree selects).
int RunFields(const std::string& path, long long packetNumber, const std::string& node);
int RunFieldsDumpTables();
int RunDevices();

struct RecordOptions {
    std::string device = "usb";  // usb, sim or sim:SCENARIO (a built-in scenario)
    std::optional<double> durationS;
    std::string folder = ".";
    std::string caption = "RAViveriv";
    bool timestamp = false;
    bool multi = false;
    bool overwrite = false;  // replace earlier recordings of the same name
    unsigned maxMb = 100;
    unsigned intervalMs = 10;
};
int RunRecord(const RecordOptions& options);
struct ExportOptions {
    std::string path;
    bool kvr = false;          // a record-file slice instead of CSV
    bool sr = false;           // the whole capture as a sigrok session
    std::string from = "top";  // top, packet:N or marker:A|B|O|X
    std::string to = "end";    // end, packet:N or marker:A|B|O|X
    std::optional<ExportItems> items;  // default: PD messages when there are packets
    bool allColumns = false;   // every packet column, not only the shown ones
    std::string supply;        // comma-separated supply values, all or none; empty for all
    bool reverseCurrent = false;
    std::string output;        // empty for the default name next to the record file
};
int RunExport(const ExportOptions& options);

struct StitchOptions {
    std::string base;
    std::string through;  // series number of the last file to join; empty for all
    std::string output;   // empty for the default name in the base's folder
};
int RunStitch(const StitchOptions& options);

// A logic analyzer's capture of the CC lines (.sr or .vcd) into a record file.
struct ImportCommandOptions {
    std::string input;
    std::string output;
    std::optional<std::string> cc1;  // channel names; by default CC1/CC2 or the BMC-looking ones
    std::optional<std::string> cc2;
};
int RunImport(const ImportCommandOptions& options);

// The graph of a record file as a PNG. The texts are checked by the command
// itself, so that each bad one gets one line and exit status 1.
struct PlotOptions {
    std::string path;
    std::string output;
    std::optional<std::string> from, to;  // display times: seconds, or with a unit
    std::string size;                     // WIDTHxHEIGHT; empty for 1600x900
    std::optional<std::string> graphs;    // comma-separated volt, curr, watt
    bool noPd = false;
    bool reverseCurrent = false;
};
int RunPlot(const PlotOptions& options);

}  // namespace kovaro::cli
