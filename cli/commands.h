#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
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

}  // namespace kovaro::cli
