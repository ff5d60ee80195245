#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
#include <optional>
#include <string>

namespace kovaro::cli {

enum class DecodeFormat { Table, Jsonl };

int RunDecode(const std::string& path, DecodeFormat format);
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

int RunDevices();

struct RecordOptions {
    std::string device = "usb";  // usb, sim or sim:SCENARIO (a built-in scenario)
    std::optional<double> durationS;
    std::string folder = ".";
    std::string caption = "RAViveriv";
    bool timestamp = false;
    bool multi = false;
    unsigned maxMb = 100;
    unsigned intervalMs = 10;
};
int RunRecord(const RecordOptions& options);

}  // namespace kovaro::cli
