#pragma once
// Files the commands read: only regular files, each failure with the
// system's reason, so that a folder, a device or a missing permission is
// told apart from a damaged file.
#include <cstddef>
#include <optional>
#include <string>

namespace kovaro::cli {

// Why `path` cannot be read as an input; empty when it can be opened.
std::string UnreadableReason(const std::string& path);

// Prints "cannot read '…': reason" and returns false when `path` is not a
// regular file that can be opened.
bool CheckInputFile(const std::string& path);

// The whole of a small input file; none, with the reason printed, when it
// cannot be read or is larger than maxBytes.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes);

// "cannot read '…': reason" on stderr.
void ReportUnreadable(const std::string& path, const std::string& reason);

}  // namespace kovaro::cli
