#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
#include <string>

namespace kovaro::cli {

enum class DecodeFormat { Table, Jsonl };

int RunDecode(const std::string& path, DecodeFormat format);
int RunInfo(const std::string& path);
// The tree of one packet and the field list of one of its nodes (by default
// the node the tree selects).
int RunFields(const std::string& path, long long packetNumber, const std::string& node);
int RunFieldsDumpTables();

}  // namespace kovaro::cli
