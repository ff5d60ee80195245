#include "interop/channel_choice.h"

#include <algorithm>
#include <cctype>

namespace kovaro::interop {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int FindByName(const LogicCapture& capture, const std::string& name)
{
    for (size_t i = 0; i < capture.logic.size(); ++i)
        if (SameName(capture.logic[i].name, name))
            return int(i);
    return -1;
}

std::string ChannelList(const LogicCapture& capture)
{
    if (capture.logic.empty())
        return "the capture has no logic channels";
    std::string list = "channels found:";
    for (size_t i = 0; i < capture.logic.size(); ++i) {
        list += (i ? ", " : " ") + capture.logic[i].name;
        if (i == 63 && capture.logic.size() > 64) {
            list += ", ... (" + std::to_string(capture.logic.size()) + " in all)";
            break;
        }
    }
    return list;
}

// A PD preamble alone gives 96 such intervals.
constexpr size_t kMinBmcIntervals = 64;
// Half a 330 kbit/s bit down to a full 270 kbit/s bit, with room for distortion.
constexpr double kShortestBmcUs = 1.0;
constexpr double kLongestBmcUs = 4.5;

}  // namespace

size_t BmcLikeIntervals(const LogicChannel& channel, uint64_t sampleRateHz)
{
    if (sampleRateHz == 0 || channel.toggles.size() < 2)
        return 0;
    const double samplesPerUs = double(sampleRateHz) / 1e6;
    const double lo = kShortestBmcUs * samplesPerUs;
    const double hi = kLongestBmcUs * samplesPerUs;
    size_t count = 0;
    for (size_t i = 1; i < channel.toggles.size(); ++i) {
        const double d = double(channel.toggles[i] - channel.toggles[i - 1]);
        count += d >= lo && d <= hi;
    }
    return count;
}

Outcome<ChannelChoice> ChooseChannels(const LogicCapture& capture, const std::optional<std::string>& cc1Name,
                                      const std::optional<std::string>& cc2Name)
{
    using Result = Outcome<ChannelChoice>;
    ChannelChoice choice;
    struct Line {
        const std::optional<std::string>& given;
        int& slot;
        const char* defaultName;
    };
    for (const Line& line : {Line{cc1Name, choice.cc1, "CC1"}, Line{cc2Name, choice.cc2, "CC2"}}) {
        if (line.given) {
            line.slot = FindByName(capture, *line.given);
            if (line.slot < 0)
                return Result::Fail("no channel is named \"" + *line.given + "\"; " + ChannelList(capture));
        } else {
            line.slot = FindByName(capture, line.defaultName);
        }
    }
    if (choice.cc1 >= 0 && choice.cc1 == choice.cc2)
        return Result::Fail("CC1 and CC2 cannot both be channel \"" + capture.logic[size_t(choice.cc1)].name + "\"");
    if (choice.cc1 < 0 && choice.cc2 < 0) {
        std::vector<std::pair<size_t, int>> candidates;
        for (size_t i = 0; i < capture.logic.size(); ++i) {
            const size_t score = BmcLikeIntervals(capture.logic[i], capture.sampleRateHz);
            if (score >= kMinBmcIntervals)
                candidates.emplace_back(score, int(i));
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first > b.first; });
        if (candidates.size() > 2)
            candidates.resize(2);
        std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.second < b.second; });
        if (!candidates.empty())
            choice.cc1 = candidates[0].second;
        if (candidates.size() > 1)
            choice.cc2 = candidates[1].second;
    }
    if (choice.cc1 < 0 && choice.cc2 < 0)
        return Result::Fail("no channel is named CC1 or CC2 and none carries BMC-like traffic; " +
                            ChannelList(capture));
    for (int c : {choice.cc1, choice.cc2})
        if (c >= 0 && capture.logic[size_t(c)].overflowed)
            return Result::Fail("channel \"" + capture.logic[size_t(c)].name +
                                "\" toggles far more often than a CC line can");
    return Result{choice, {}};
}

}  // namespace kovaro::interop
