#pragma once
// Writes a record file as a sigrok session (.sr, version 2): CC1 and CC2 as
// logic channels at the edge counter's rate, and the supply readings (VBUS,
// CC1 and CC2 voltage and current, in volts and amperes) as analog channels.
#include <filesystem>
#include <string>

namespace kovaro::interop {

// Empty on success, else what went wrong. The archive is built chunk by chunk
// while it is written, so memory follows the edges and samples of the record
// file, not the length of the session.
std::string WriteSigrokSession(const std::filesystem::path& recordFile, const std::filesystem::path& output);

// Samples per logic or analog chunk member.
inline constexpr uint64_t kSessionChunkSamples = 4 << 20;

}  // namespace kovaro::interop
