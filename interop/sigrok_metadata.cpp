#include "interop/sigrok_metadata.h"

#include <charconv>
#include <cmath>

namespace kovaro::interop {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseUnsigned(std::string_view s, unsigned long long& out)
{
    s = Trim(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "probe12" -> 12 for prefix "probe"; 0 when the key is not of that form.
unsigned NumberedKey(std::string_view key, std::string_view prefix)
{
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
        return 0;
    unsigned long long n = 0;
    if (!ParseUnsigned(key.substr(prefix.size()), n) || n == 0 || n > 4096)
        return 0;
    return unsigned(n);
}

}  // namespace

uint64_t ParseSampleRate(std::string_view text)
{
    text = Trim(text);
    if (text.size() >= 2 && (text.substr(text.size() - 2) == "Hz" || text.substr(text.size() - 2) == "hz"))
        text = Trim(text.substr(0, text.size() - 2));
    double scale = 1.0;
    if (!text.empty()) {
        switch (text.back()) {
        case 'k': case 'K': scale = 1e3; break;
        case 'M': scale = 1e6; break;
        case 'G': scale = 1e9; break;
        default: break;
        }
        if (scale != 1.0)
            text = Trim(text.substr(0, text.size() - 1));
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0))
        return 0;
    const double hz = std::round(value * scale);
    if (!(hz >= 1) || hz > double(kMaxSampleRateHz))
        return 0;
    return uint64_t(hz);
}

std::string SampleRateText(uint64_t hz)
{
    if (hz % 1'000'000'000 == 0)
        return std::to_string(hz / 1'000'000'000) + " GHz";
    if (hz % 1'000'000 == 0)
        return std::to_string(hz / 1'000'000) + " MHz";
    if (hz % 1000 == 0)
        return std::to_string(hz / 1000) + " kHz";
    return std::to_string(hz) + " Hz";
}

Outcome<SigrokMetadata> ParseSigrokMetadata(std::string_view text)
{
    using Result = Outcome<SigrokMetadata>;
    SigrokMetadata m;
    bool inDevice = false;
    bool sawDevice = false;
    bool sawRate = false;
    while (!text.empty()) {
        size_t eol = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        line = Trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inDevice = line == "[device 1]";
            sawDevice |= inDevice;
            continue;
        }
        if (!inDevice)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        unsigned long long n = 0;
        if (key == "samplerate") {
            m.sampleRateHz = ParseSampleRate(value);
            if (m.sampleRateHz == 0)
                return Result::Fail("the session's sample rate \"" + std::string(value) +
                                    "\" is not a rate between 1 Hz and 100 GHz");
            sawRate = true;
        } else if (key == "unitsize") {
            if (!ParseUnsigned(value, n) || n < 1 || n > kMaxUnitSize)
                return Result::Fail("the session's unit size \"" + std::string(value) + "\" is not 1 to 8 bytes");
            m.unitSize = unsigned(n);
        } else if (key == "total probes") {
            if (!ParseUnsigned(value, n) || n > 8 * kMaxUnitSize)
                return Result::Fail("the session's logic channel count \"" + std::string(value) + "\" is not 0 to 64");
            m.totalProbes = unsigned(n);
        } else if (key == "total analog") {
            if (!ParseUnsigned(value, n) || n > kMaxAnalogChannels)
                return Result::Fail("the session's analog channel count \"" + std::string(value) + "\" is not 0 to 64");
            m.totalAnalog = unsigned(n);
        } else if (key == "capturefile") {
            m.captureFile = std::string(value);
        } else if (unsigned p = NumberedKey(key, "probe")) {
            m.probeNames[p] = std::string(value);
        } else if (unsigned a = NumberedKey(key, "analog")) {
            m.analogNames[a] = std::string(value);
        }
    }
    if (!sawDevice)
        return Result::Fail("the session's metadata has no [device 1] section");
    if (!sawRate)
        return Result::Fail("the session's metadata gives no sample rate");
    if (m.totalProbes > 8 * m.unitSize)
        return Result::Fail("the session claims " + std::to_string(m.totalProbes) + " logic channels in " +
                            std::to_string(m.unitSize) + "-byte samples");
    for (const auto& [index, name] : m.probeNames)
        if (index > m.totalProbes)
            return Result::Fail("the session names logic channel " + std::to_string(index) + " of only " +
                                std::to_string(m.totalProbes));
    for (const auto& [index, name] : m.analogNames)
        if (index <= m.totalProbes || index > m.totalProbes + m.totalAnalog)
            return Result::Fail("the session names analog channel " + std::to_string(index) +
                                " outside its numbering");
    if (m.captureFile.empty() || m.captureFile.size() > 64 || m.captureFile.find('/') != std::string::npos)
        return Result::Fail("the session's capture file name is not usable");
    return Result{std::move(m), {}};
}

}  // namespace kovaro::interop
