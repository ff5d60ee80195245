#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
#include <optional>
#include <string>

namespace kovaro::cli {

enum class DecodeFormat { Table, Csv, Jsonl };

struct DecodeOptions {
    DecodeFormat format = DecodeFormat::Table;
    // Comma-separated ColumnIds or short titles, or "all"; empty for the
    // message list's default columns.
    std::string columns;
    bool reverseCurrent = false;
};

int RunDecode(const std::string& path, const DecodeOptions& options);
int RunInfo(const std::string& path);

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

}  // namespace kovaro::cli
