#pragma once
// Reads a sigrok session file (.sr, version 2): the zip archive's metadata,
// the logic chunks and the analog chunks.
#include <cstdint>
#include <filesystem>
#include <span>

#include "interop/logic_capture.h"

namespace kovaro::interop {

Outcome<LogicCapture> ReadSigrokSession(const std::filesystem::path& path);
// The same from an archive in memory.
Outcome<LogicCapture> ReadSigrokSession(std::span<const uint8_t> archive);

// Deflate never packs more than about 1032 bytes into one; a chunk that claims
// more is not a real capture.
inline constexpr uint64_t kMaxInflateRatio = 1100;

}  // namespace kovaro::interop
