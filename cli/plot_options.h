#pragma once
// The plot command's arguments, checked before anything is loaded: each
// fault is one line on stderr.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"

namespace kovaro::cli {

// Images larger than this on a side are no plot anyone reads, and their
// memory grows with the square.
inline constexpr int kMaxPlotSide = 10000;

struct PlotRequest {
    int width = 1600, height = 900;
    std::optional<int64_t> from, to;  // display times in microseconds
    bool volt = true, curr = true, watt = true;
    bool pd = true;
};

// None, with the reason printed, when an argument is bad.
std::optional<PlotRequest> ParsePlotOptions(const PlotOptions& options);

// A display time as microseconds: seconds ("1.5", "-0.25") or a number with
// the unit of the scenario files ("250ms", "40us", "2s"); none when it is not
// a finite time within a billion seconds of the origin.
std::optional<int64_t> ParseTimeText(std::string_view text);
// Microseconds as the seconds the options take.
std::string SecondsText(int64_t us);

}  // namespace kovaro::cli
