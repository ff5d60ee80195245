#pragma once
// Which logic channels of a capture are the CC lines.
#include <optional>
#include <string>

#include "interop/logic_capture.h"

namespace kovaro::interop {

struct ChannelChoice {
    int cc1 = -1;  // index into LogicCapture::logic, -1 for none
    int cc2 = -1;
};

// By the names given (case-insensitive), else by the names CC1 and CC2, else
// the two channels whose toggles look most like BMC traffic. Refused, with
// the channels listed, when no CC line can be told.
Outcome<ChannelChoice> ChooseChannels(const LogicCapture& capture, const std::optional<std::string>& cc1Name,
                                      const std::optional<std::string>& cc2Name);

// Intervals between toggles that fall where BMC half and full bits do.
size_t BmcLikeIntervals(const LogicChannel& channel, uint64_t sampleRateHz);

}  // namespace kovaro::interop
