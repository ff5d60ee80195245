#include "plot_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "capture/text_format.h"
#include "number_options.h"

namespace kovaro::cli {
namespace {

std::nullopt_t Fail(const std::string& message)
{
    std::fprintf(stderr, "kovaro-cli: %s\n", message.c_str());
    return std::nullopt;
}

std::optional<int> ParseSide(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxPlotSide)
        return std::nullopt;
    return value;
}

bool ParseSize(const std::string& text, PlotRequest& request)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    const std::optional<int> w = ParseSide(std::string_view(text).substr(0, x));
    const std::optional<int> h = ParseSide(std::string_view(text).substr(x + 1));
    if (!w || !h)
        return false;
    request.width = *w;
    request.height = *h;
    return true;
}

bool ParseGraphs(const std::string& list, PlotRequest& request)
{
    request.volt = request.curr = request.watt = false;
    std::string_view rest = list;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        if (word == "volt")
            request.volt = true;
        else if (word == "curr")
            request.curr = true;
        else if (word == "watt")
            request.watt = true;
        else
            return false;
        if (comma == std::string_view::npos)
            return true;
        rest = rest.substr(comma + 1);
    }
}

}  // namespace

std::optional<int64_t> ParseTimeText(std::string_view text)
{
    // The units of the scenario files; a bare number is seconds, as --duration takes it.
    struct Unit {
        std::string_view suffix;
        double us;
    };
    constexpr Unit kUnits[] = {{"ms", 1e3}, {"us", 1.0}, {"s", 1e6}};
    double us = 1e6;
    for (const Unit& u : kUnits) {
        if (text.size() > u.suffix.size() && text.ends_with(u.suffix)) {
            text.remove_suffix(u.suffix.size());
            us = u.us;
            break;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value * us) > kMaxRecordSeconds * 1e6)
        return std::nullopt;
    return std::llround(value * us);
}

std::string SecondsText(int64_t us) { return Format("%.6f", double(us) / 1e6); }

std::optional<PlotRequest> ParsePlotOptions(const PlotOptions& options)
{
    PlotRequest request;
    if (!options.size.empty() && !ParseSize(options.size, request))
        return Fail("--size " + options.size + ": expected WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxPlotSide));
    if (options.graphs && !ParseGraphs(*options.graphs, request))
        return Fail("--graphs " + *options.graphs + ": expected a comma-separated list of volt, curr, watt");
    for (const auto& [text, bound, name] : {std::tuple{&options.from, &request.from, "--from"},
                                            std::tuple{&options.to, &request.to, "--to"}}) {
        if (!*text)
            continue;
        *bound = ParseTimeText(**text);
        if (!*bound)
            return Fail(std::string(name) + " " + **text +
                        ": expected a display time in seconds, or with a unit: 1.5, 250ms, -40us");
    }
    if (request.from && request.to && *request.from >= *request.to)
        return Fail("--from must lie before --to");
    request.pd = !options.noPd;
    return request;
}

}  // namespace kovaro::cli
