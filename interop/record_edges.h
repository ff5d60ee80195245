#pragma once
// Every CC-line edge of a record file, placed exactly: the packets' edges on
// one clock shared by both lines, counted at 48 MHz.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kovaro::interop {

struct RecordEdges {
    // Per line, the edges in 48 MHz clock counts (tick x tick divisor), increasing.
    std::array<std::vector<uint64_t>, 2> clocks;
    // The tick divisor of the first packet; none without packets.
    std::optional<int> tickDivisor;
};

// Walks the record file's edge blocks as the capture store does; none when
// the file cannot be read.
std::optional<RecordEdges> ReadRecordEdges(const std::filesystem::path& path);

}  // namespace kovaro::interop
