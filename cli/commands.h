#pragma once
// The subcommands of kovaro-cli. Each returns the process exit status.
#include <string>

namespace kovaro::cli {

enum class DecodeFormat { Table, Jsonl };

int RunDecode(const std::string& path, DecodeFormat format);
int RunInfo(const std::string& path);


}  // namespace kovaro::cli
