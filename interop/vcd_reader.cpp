#include "interop/vcd_reader.h"

#include <charconv>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace kovaro::interop {

namespace {

using Result = Outcome<LogicCapture>;

// Splits the dump into whitespace-separated words without holding it whole.
class Words {
public:
    explicit Words(std::istream& in) : in_(in) {}

    bool Next(std::string& word)
    {
        word.clear();
        int c;
        while ((c = in_.get()) != EOF && IsSpace(c)) {
        }
        if (c == EOF)
            return false;
        do {
            if (word.size() >= kMaxWord) {
                tooLong_ = true;
                return false;
            }
            word.push_back(char(c));
        } while ((c = in_.get()) != EOF && !IsSpace(c));
        return true;
    }
    bool TooLong() const { return tooLong_; }

private:
    static bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    static constexpr size_t kMaxWord = 4096;
    std::istream& in_;
    bool tooLong_ = false;
};

// "1ns", "10 us", "100ps": timescale in Hz of its reciprocal; 0 when unusable.
uint64_t TimescaleRate(const std::string& text)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    const std::string number = text.substr(0, digits);
    const std::string unit = text.substr(digits);
    unsigned factor = 0;
    if (number == "1")
        factor = 1;
    else if (number == "10")
        factor = 10;
    else if (number == "100")
        factor = 100;
    if (factor == 0)
        return 0;
    uint64_t perSecond = 0;
    if (unit == "s")
        perSecond = 1;
    else if (unit == "ms")
        perSecond = 1'000;
    else if (unit == "us")
        perSecond = 1'000'000;
    else if (unit == "ns")
        perSecond = 1'000'000'000;
    else if (unit == "ps")
        perSecond = 1'000'000'000'000;
    else if (unit == "fs")
        perSecond = 1'000'000'000'000'000;
    if (perSecond % factor != 0)
        return 0;
    return perSecond / factor;
}

struct Var {
    int channel = -1;  // index into the capture's logic channels, -1 when not a wire
    bool known = false;
    bool level = false;
};

}  // namespace

Outcome<LogicCapture> ReadVcd(std::istream& in)
{
    Words words(in);
    std::string w;
    LogicCapture capture;
    capture.format = CaptureFormat::kVcd;
    std::unordered_map<std::string, Var> vars;
    std::vector<std::string> scope;

    // Header: declarations up to $enddefinitions.
    auto skipToEnd = [&]() {
        while (words.Next(w))
            if (w == "$end")
                return true;
        return false;
    };
    bool defined = false;
    while (!defined && words.Next(w)) {
        if (w == "$timescale") {
            std::string text;
            while (words.Next(w) && w != "$end")
                text += w;
            capture.sampleRateHz = TimescaleRate(text);
            if (capture.sampleRateHz == 0)
                return Result::Fail("the dump's timescale \"" + text.substr(0, 32) + "\" is not one VCD knows");
        } else if (w == "$scope") {
            std::string kind, name;
            words.Next(kind);
            words.Next(name);
            if (scope.size() < 64)
                scope.push_back(name);
            if (!skipToEnd())
                break;
        } else if (w == "$upscope") {
            if (!scope.empty())
                scope.pop_back();
            if (!skipToEnd())
                break;
        } else if (w == "$var") {
            std::string type, size, id, name;
            if (!words.Next(type) || !words.Next(size) || !words.Next(id) || !words.Next(name))
                return Result::Fail("the dump ends inside a $var declaration");
            if (!skipToEnd())
                return Result::Fail("the dump ends inside a $var declaration");
            if (vars.size() >= kMaxVcdVariables)
                return Result::Fail("the dump declares more than " + std::to_string(kMaxVcdVariables) + " variables");
            Var& var = vars[id];
            const bool wire = size == "1" && type != "real" && type != "event";
            if (wire && var.channel < 0) {
                var.channel = int(capture.logic.size());
                capture.logic.push_back(LogicChannel{name, false, {}, false});
            }
        } else if (w == "$enddefinitions") {
            skipToEnd();
            defined = true;
        } else if (w.size() > 1 && w[0] == '$') {
            if (!skipToEnd())
                break;
        }
    }
    if (words.TooLong())
        return Result::Fail("the dump holds a word longer than 4096 characters");
    if (!defined)
        return Result::Fail("the dump has no $enddefinitions: not a complete VCD header");
    if (capture.sampleRateHz == 0)
        return Result::Fail("the dump has no $timescale, so its times mean nothing");

    // Value changes.
    uint64_t now = 0;
    bool anyTime = false;
    auto change = [&](char value, const std::string& id) -> std::string {
        auto it = vars.find(id);
        if (it == vars.end())
            return "a value change names the undeclared identifier \"" + id.substr(0, 32) + "\"";
        Var& var = it->second;
        if (var.channel < 0)
            return {};
        const bool level = value == '1' || value == 'h' || value == 'H';
        LogicChannel& ch = capture.logic[size_t(var.channel)];
        if (!var.known) {
            var.known = true;
            var.level = level;
            ch.initialLevel = level;  // no toggle can have been recorded before the first value
            return {};
        }
        if (level == var.level)
            return {};
        var.level = level;
        if (ch.overflowed)
            return {};
        if (ch.toggles.size() >= kMaxTogglesPerChannel) {
            ch.overflowed = true;
            std::vector<uint64_t>().swap(ch.toggles);
            return {};
        }
        ch.toggles.push_back(now);
        return {};
    };
    while (words.Next(w)) {
        const char c = w[0];
        if (c == '#') {
            uint64_t t = 0;
            const auto [end, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), t);
            if (ec != std::errc() || end != w.data() + w.size() || w.size() == 1)
                return Result::Fail("\"" + w.substr(0, 32) + "\" is not a time");
            if (anyTime && t < now)
                return Result::Fail("time goes backwards, from #" + std::to_string(now) + " to #" + std::to_string(t));
            now = t;
            anyTime = true;
        } else if (c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
            if (std::string error = change(c, w.substr(1)); !error.empty())
                return Result::Fail(error);
        } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
            std::string id;
            if (!words.Next(id))
                return Result::Fail("the dump ends inside a vector value change");
            if (vars.find(id) == vars.end())
                return Result::Fail("a value change names the undeclared identifier \"" + id.substr(0, 32) + "\"");
        } else if (c == '$') {
            // $dumpvars, $dumpon, ... and their $end carry plain value changes.
            continue;
        } else {
            return Result::Fail("\"" + w.substr(0, 32) + "\" is not a value change");
        }
    }
    if (words.TooLong())
        return Result::Fail("the dump holds a word longer than 4096 characters");
    capture.sampleCount = now + 1;
    return Result{std::move(capture), {}};
}

Outcome<LogicCapture> ReadVcd(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Outcome<LogicCapture>::Fail("cannot open " + path.string());
    return ReadVcd(in);
}

}  // namespace kovaro::interop
