#include "sim/scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "sim/message_names.h"

namespace kovaro::sim {

uint64_t Transmission::EndNs() const
{
    // One unit interval past the last bit covers the closing edge, the
    // return to low and any jitter or distortion of those edges.
    const double ui = UnitIntervalNs(bmc.bitRate);
    return startNs + uint64_t(std::ceil(double(bits.size() + 1) * ui + bmc.jitterNs));
}

namespace {

constexpr uint64_t kDefaultTailUs = 50000;  // idle after the last item, so its blocks fill up
constexpr uint32_t kHardResetRecoveryUs = 25000;
constexpr int kUnconfiguredLoadMa = 100;  // what a sink may draw before a contract

enum class Sender { kSource, kSink, kPlug };

std::vector<std::string_view> Tokens(std::string_view line)
{
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::optional<uint64_t> ParseUint(std::string_view s)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// A finite number of at least 0; from_chars also takes "nan" and "inf".
std::optional<double> ParseNumber(std::string_view s)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

struct TimeUnit {
    std::string_view suffix;
    double ns;
};
constexpr TimeUnit kTimeUnits[] = {{"ms", 1e6}, {"us", 1e3}, {"ns", 1.0}, {"s", 1e9}};

// "1.5s", "120ms", "195us", "800ns" in nanoseconds, up to kMaxScenarioTimeNs.
std::optional<uint64_t> ParseTimeNs(std::string_view s)
{
    for (const TimeUnit& u : kTimeUnits) {
        if (s.size() > u.suffix.size() && s.ends_with(u.suffix)) {
            const std::optional<double> v = ParseNumber(s.substr(0, s.size() - u.suffix.size()));
            if (!v || *v * u.ns > double(kMaxScenarioTimeNs))
                return std::nullopt;
            return uint64_t(std::llround(*v * u.ns));
        }
    }
    return std::nullopt;
}

// A number with a time unit that ParseTimeNs refuses for its value: not
// finite, or past kMaxScenarioTimeNs.
bool TimeOutOfRange(std::string_view s)
{
    for (const TimeUnit& u : kTimeUnits) {
        if (s.size() > u.suffix.size() && s.ends_with(u.suffix)) {
            const std::string_view number = s.substr(0, s.size() - u.suffix.size());
            double v = 0;
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
            if (ec == std::errc::result_out_of_range)
                return true;
            return ec == std::errc() && end == number.data() + number.size() &&
                   (!std::isfinite(v) || v * u.ns > double(kMaxScenarioTimeNs));
        }
    }
    return false;
}

std::string TimeRangeError(std::string_view s)
{
    return "time out of range (0 to " + std::to_string(kMaxScenarioSeconds) + "s): " + std::string(s);
}

// Duty distortion as a time ("80ns": high pulses that much longer than low
// ones) or as a share of a half unit interval on each level ("35%").
struct DutySetting {
    double ns = 0;
    std::optional<double> fraction;
    double NsAt(double bitRate) const { return fraction ? DutyDistortionNs(*fraction, bitRate) : ns; }
};

std::optional<DutySetting> ParseDuty(std::string_view s)
{
    if (s.ends_with('%')) {
        const std::optional<double> percent = ParseNumber(s.substr(0, s.size() - 1));
        if (!percent || !std::isfinite(*percent) || *percent < 0 || *percent >= 100)
            return std::nullopt;
        return DutySetting{0, *percent / 100};
    }
    const std::optional<uint64_t> ns = ParseTimeNs(s);
    if (!ns)
        return std::nullopt;
    return DutySetting{double(*ns), std::nullopt};
}

constexpr double kDefaultSpikeNs = 300;
constexpr uint64_t kMaxSpikes = 1000;

// "N" or "N:width": N spikes per message.
std::optional<SpikeNoise> ParseSpikes(std::string_view s)
{
    const size_t colon = s.find(':');
    const std::optional<uint64_t> count = ParseUint(s.substr(0, colon));
    const std::optional<uint64_t> width =
        colon == std::string_view::npos ? uint64_t(kDefaultSpikeNs) : ParseTimeNs(s.substr(colon + 1));
    if (!count || *count > kMaxSpikes || !width || *width == 0)
        return std::nullopt;
    return SpikeNoise{int(*count), double(*width)};
}

std::optional<Sop> ParseSop(std::string_view s)
{
    struct Named { std::string_view name; Sop sop; };
    static constexpr Named kSops[] = {
        {"SOP", Sop::kSop},
        {"SOP'", Sop::kSopPrime},
        {"SOP''", Sop::kSopDoublePrime},
        {"SOP'_Debug", Sop::kSopPrimeDebug},
        {"SOP''_Debug", Sop::kSopDoublePrimeDebug},
        {"HardReset", Sop::kHardReset},
        {"CableReset", Sop::kCableReset},
    };
    for (const Named& n : kSops) {
        if (n.name == s)
            return n.sop;
    }
    return std::nullopt;
}

// "control:5", "data:3", "extended:12" for codes without a name.
std::optional<MessageKind> ParseKind(std::string_view s)
{
    if (std::optional<MessageKind> k = FindMessageKind(s))
        return k;
    struct Prefix { std::string_view text; MessageClass cls; };
    static constexpr Prefix kPrefixes[] = {
        {"control:", MessageClass::kControl},
        {"data:", MessageClass::kData},
        {"extended:", MessageClass::kExtended},
    };
    for (const Prefix& p : kPrefixes) {
        if (s.starts_with(p.text)) {
            const std::optional<uint64_t> code = ParseUint(s.substr(p.text.size()));
            if (code && *code < 32)
                return MessageKind{p.cls, uint8_t(*code)};
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> SplitList(std::string_view s)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t comma = s.find(',', start);
        const size_t end = comma == std::string_view::npos ? s.size() : comma;
        parts.push_back(s.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view s)
{
    if (s.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < s.size(); i += 2) {
        const std::optional<uint64_t> b = ParseUint(std::string("0x") + std::string(s.substr(i, 2)));
        if (!b)
            return std::nullopt;
        bytes.push_back(uint8_t(*b));
    }
    return bytes;
}

// What the fields after a message type ask for; unset ones take the defaults.
struct MessageFields {
    std::optional<Sender> from;
    std::optional<bool> dfp;
    std::optional<uint8_t> rev;
    std::optional<uint8_t> id;
    bool retry = false;
    std::optional<int> channel;
    std::vector<uint32_t> words;
    std::vector<uint8_t> extData;
    bool haveData = false;
    int chunk = 0;
    std::optional<int> requestChunk;
    BitErrors errors;
    std::vector<Glitch> glitches;
    std::optional<double> jitterNs;
    std::optional<DutySetting> duty;
    std::optional<SpikeNoise> spikes;
    std::optional<double> bitRate;
    std::optional<uint64_t> seed;
};

bool ParseField(std::string_view tok, MessageFields& f)
{
    const size_t eq = tok.find('=');
    if (eq == std::string_view::npos) {
        if (tok == "noeop") {
            f.errors.dropEop = true;
        } else if (tok == "retry") {
            f.retry = true;
        } else if (const std::optional<uint64_t> w = ParseUint(tok); w && *w <= 0xFFFFFFFFu) {
            f.words.push_back(uint32_t(*w));
        } else {
            return false;
        }
        return true;
    }
    const std::string_view key = tok.substr(0, eq);
    const std::string_view val = tok.substr(eq + 1);
    const std::optional<uint64_t> n = ParseUint(val);
    if (key == "from") {
        static constexpr std::pair<std::string_view, Sender> kSenders[] = {
            {"src", Sender::kSource}, {"snk", Sender::kSink}, {"plug", Sender::kPlug}};
        for (const auto& [name, s] : kSenders) {
            if (val == name)
                f.from = s;
        }
        return f.from.has_value();
    }
    if (key == "dr") {
        f.dfp = val == "dfp";
        return val == "dfp" || val == "ufp";
    }
    if (key == "rev") {
        f.rev = val == "1.0" ? kRev10 : val == "2.0" ? kRev20 : kRev30;
        return val == "1.0" || val == "2.0" || val == "3.0";
    }
    if (key == "id" && n && *n < 8) {
        f.id = uint8_t(*n);
        return true;
    }
    if (key == "cc" && n && (*n == 1 || *n == 2)) {
        f.channel = int(*n) - 1;
        return true;
    }
    if (key == "data") {
        std::optional<std::vector<uint8_t>> bytes = ParseHexBytes(val);
        if (!bytes || bytes->size() > kMaxExtendedDataBytes)
            return false;
        f.extData = std::move(*bytes);
        f.haveData = true;
        return true;
    }
    if (key == "chunk" && n && *n < 16) {
        f.chunk = int(*n);
        return true;
    }
    if (key == "request" && n && *n < 16) {
        f.requestChunk = int(*n);
        return true;
    }
    if (key == "flip") {
        for (std::string_view part : SplitList(val)) {
            const std::optional<uint64_t> bit = ParseUint(part);
            if (!bit)
                return false;
            f.errors.flipPayloadBits.push_back(size_t(*bit));
        }
        return true;
    }
    if (key == "keep" && n && *n > 0) {
        f.errors.keepBits = size_t(*n);
        return true;
    }
    if (key == "glitch") {
        for (std::string_view part : SplitList(val)) {
            const size_t colon = part.find(':');
            const std::optional<uint64_t> bit = ParseUint(part.substr(0, colon));
            const std::optional<uint64_t> width =
                colon == std::string_view::npos ? uint64_t(100) : ParseTimeNs(part.substr(colon + 1));
            if (!bit || !width)
                return false;
            f.glitches.push_back(Glitch{size_t(*bit), double(*width)});
        }
        return true;
    }
    if (key == "jitter") {
        const std::optional<uint64_t> ns = ParseTimeNs(val);
        if (!ns)
            return false;
        f.jitterNs = double(*ns);
        return true;
    }
    if (key == "duty") {
        f.duty = ParseDuty(val);
        return f.duty.has_value();
    }
    if (key == "spikes") {
        f.spikes = ParseSpikes(val);
        return f.spikes.has_value();
    }
    if (key == "rate") {
        const std::optional<double> kbps = ParseNumber(val);
        if (!kbps || *kbps * 1000 < kMinBitRate || *kbps * 1000 > kMaxBitRate)
            return false;
        f.bitRate = *kbps * 1000;
        return true;
    }
    if (key == "seed" && n) {
        f.seed = *n;
        return true;
    }
    return false;
}

struct Contract {
    uint16_t mv = 0;
    int ma = 0;
};

// The voltage and current a request asks for, from the capabilities it selects.
std::optional<Contract> Requested(const std::vector<uint32_t>& caps, uint32_t rdo)
{
    const size_t position = rdo >> 28;
    if (position == 0 || position > caps.size())
        return std::nullopt;
    const uint32_t pdo = caps[position - 1];
    if ((pdo >> 30) == 0)  // fixed supply: 50 mV units; operating current in 10 mA units
        return Contract{uint16_t(((pdo >> 10) & 0x3FF) * 50), int((rdo >> 10) & 0x3FF) * 10};
    if ((pdo >> 30) == 3) {
        const uint32_t apdo = (pdo >> 28) & 3;
        if (apdo == 0)  // SPR programmable supply: 20 mV and 50 mA units
            return Contract{uint16_t(((rdo >> 9) & 0xFFF) * 20), int(rdo & 0x7F) * 50};
        if (apdo == 1)  // EPR adjustable supply: 25 mV and 50 mA units
            return Contract{uint16_t(((rdo >> 9) & 0xFFF) * 25), int(rdo & 0x7F) * 50};
    }
    return std::nullopt;
}

// Extended data as 32-bit little-endian words, as capabilities are read.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        words.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                        uint32_t(bytes[i + 3]) << 24);
    return words;
}

std::optional<PdMessage> BuildMessage(Sop sop, MessageKind kind, const PdHeader& h, MessageFields& f,
                                      std::string& error)
{
    switch (kind.cls) {
    case MessageClass::kControl:
        if (!f.words.empty()) {
            error = "a control message has no data objects";
            return std::nullopt;
        }
        return ControlMessage(sop, h);
    case MessageClass::kData:
        if (f.words.empty() || f.words.size() > 7) {
            error = "a data message carries 1 to 7 data objects";
            return std::nullopt;
        }
        return DataMessage(sop, h, f.words);
    case MessageClass::kExtended:
        break;
    }
    if (f.requestChunk)
        return ChunkRequest(sop, h, *f.requestChunk);
    if (!f.haveData) {
        for (uint32_t w : f.words) {
            for (int k = 0; k < 4; ++k)
                f.extData.push_back(uint8_t(w >> (8 * k)));
        }
    }
    if (size_t(f.chunk) >= ChunkCount(f.extData.size()) || f.extData.size() > kMaxExtendedDataBytes) {
        error = "no such chunk";
        return std::nullopt;
    }
    return ExtendedChunk(sop, h, f.extData, f.chunk);
}

class Compiler {
public:
    bool Line(std::string_view text, std::string& error);
    std::optional<Scenario> Finish(std::string& error);

private:
    bool Directive(const std::vector<std::string_view>& t, std::string& error);
    bool Event(uint64_t atNs, const std::vector<std::string_view>& t, std::string& error);
    bool Message(uint64_t atNs, Sop sop, const std::vector<std::string_view>& t, std::string& error);
    void AddSupply(uint64_t atUs, SupplyEvent::Kind kind, int32_t value, uint32_t rampUs = 0)
    {
        SupplyEvent e;
        e.atUs = atUs;
        e.kind = kind;
        e.value = value;
        e.rampUs = rampUs;
        s_.supply.push_back(e);
    }
    void FollowContract(const Transmission& t, MessageClass cls, Sender from,
                        const std::vector<uint32_t>& words);
    void ResetCounters(size_t fromSop, size_t toSop);

    Scenario s_;
    uint64_t cursorNs_ = 0;
    bool durationSet_ = false;
    bool repeatSet_ = false;
    int activeLine_ = 0;
    uint8_t rev_ = kRev30;
    double bitRate_ = kNominalBitRate;
    double jitterNs_ = 0;
    DutySetting duty_;
    SpikeNoise spikes_;
    uint64_t seed_ = 1;
    // MessageID counters per SOP* kind and sender.
    std::array<std::array<uint8_t, 3>, 5> counters_{};
    Sender lastSender_ = Sender::kSource;
    Sender lastPortSender_ = Sender::kSource;
    uint8_t lastId_ = 0;
    bool sourceIsDfp_ = true;
    // Contract tracking for the supply.
    std::vector<uint32_t> caps_;
    std::optional<Contract> requested_;
    std::optional<uint64_t> acceptEndUs_;
    uint64_t attachUs_ = 0;
    bool vconn_ = false;
};

bool Compiler::Line(std::string_view text, std::string& error)
{
    const std::vector<std::string_view> t = Tokens(text);
    if (t.empty())
        return true;
    const bool relative = t[0].starts_with('+');
    const std::string_view timeText = relative ? t[0].substr(1) : t[0];
    const std::optional<uint64_t> time = ParseTimeNs(timeText);
    if (!time && TimeOutOfRange(timeText)) {
        error = TimeRangeError(t[0]);
        return false;
    }
    if (!time)
        return Directive(t, error);
    const uint64_t atNs = relative ? cursorNs_ + *time : *time;
    if (atNs > kMaxScenarioTimeNs) {
        error = TimeRangeError(t[0]);
        return false;
    }
    if (t.size() < 2) {
        error = "nothing happens at this time";
        return false;
    }
    if (const std::optional<Sop> sop = ParseSop(t[1]))
        return Message(atNs, *sop, t, error);
    return Event(atNs, t, error);
}

bool Compiler::Directive(const std::vector<std::string_view>& t, std::string& error)
{
    const std::string_view word = t[0];
    if (t.size() != 2) {
        error = "a directive takes one value: " + std::string(word);
        return false;
    }
    if (TimeOutOfRange(t[1])) {
        error = TimeRangeError(t[1]);
        return false;
    }
    if (word == "rev") {
        static constexpr std::pair<std::string_view, uint8_t> kRevs[] = {
            {"1.0", kRev10}, {"2.0", kRev20}, {"3.0", kRev30}};
        for (const auto& [name, rev] : kRevs) {
            if (t[1] == name) {
                rev_ = rev;
                return true;
            }
        }
        error = "revision must be 1.0, 2.0 or 3.0";
        return false;
    }
    if (word == "bitrate") {
        const std::optional<double> kbps = ParseNumber(t[1]);
        if (!kbps || *kbps * 1000 < kMinBitRate || *kbps * 1000 > kMaxBitRate) {
            error = "bit rate must be 270 to 330 (kbit/s)";
            return false;
        }
        bitRate_ = *kbps * 1000;
        return true;
    }
    if (word == "jitter") {
        const std::optional<uint64_t> ns = ParseTimeNs(t[1]);
        if (!ns) {
            error = "jitter needs a time, for example 20ns";
            return false;
        }
        jitterNs_ = double(*ns);
        return true;
    }
    if (word == "duty") {
        const std::optional<DutySetting> duty = ParseDuty(t[1]);
        if (!duty) {
            error = "duty needs a time or a share of a half unit interval, for example 80ns or 25%";
            return false;
        }
        duty_ = *duty;
        return true;
    }
    if (word == "spikes") {
        const std::optional<SpikeNoise> spikes = ParseSpikes(t[1]);
        if (!spikes) {
            error = "spikes needs a count per message and an optional width, for example 1 or 2:300ns";
            return false;
        }
        spikes_ = *spikes;
        return true;
    }
    const std::optional<uint64_t> ns = ParseTimeNs(t[1]);
    if (word == "repeat" && ns && *ns >= 1000 && !repeatSet_) {
        s_.repeatFromUs = cursorNs_ / 1000 + 1;
        cursorNs_ = s_.repeatFromUs * 1000;
        s_.repeatPeriodUs = *ns / 1000;
        repeatSet_ = true;
        return true;
    }
    if (word == "duration" && ns) {
        s_.durationUs = *ns / 1000;
        durationSet_ = true;
        return true;
    }
    error = "unknown line: " + std::string(word);
    return false;
}

bool Compiler::Event(uint64_t atNs, const std::vector<std::string_view>& t, std::string& error)
{
    const uint64_t atUs = atNs / 1000;
    const std::string_view word = t[1];
    const std::optional<uint64_t> parsed = t.size() > 2 ? ParseUint(t[2]) : std::nullopt;
    const bool hasValue = parsed.has_value();
    const uint64_t value = parsed.value_or(0);
    cursorNs_ = atNs;
    if (word == "attach" && t.size() == 2) {
        attachUs_ = atUs;
        AddSupply(atUs, SupplyEvent::kAttach, 0);
        AddSupply(atUs, SupplyEvent::kLoad, kUnconfiguredLoadMa);
        return true;
    }
    if (word == "detach" && t.size() == 2) {
        AddSupply(atUs, SupplyEvent::kDetach, 0);
        vconn_ = false;
        return true;
    }
    if ((word == "cc1" || word == "cc2") && t.size() == 2) {
        activeLine_ = word == "cc1" ? 0 : 1;
        AddSupply(atUs, SupplyEvent::kActiveLine, activeLine_);
        return true;
    }
    if (word == "load" && hasValue && value <= 30000 && t.size() == 3) {
        AddSupply(atUs, SupplyEvent::kLoad, int32_t(value));
        return true;
    }
    if (word == "vbus" && hasValue && value <= 48000 && (t.size() == 3 || t.size() == 4)) {
        std::optional<uint64_t> rampNs = t.size() == 4 ? ParseTimeNs(t[3]) : 0;
        if (!rampNs) {
            error = "vbus <mV> [ramp time]";
            return false;
        }
        AddSupply(atUs, SupplyEvent::kVbus, int32_t(value), uint32_t(*rampNs / 1000));
        return true;
    }
    if (word == "vconn" && t.size() == 3 && (t[2] == "on" || t[2] == "off")) {
        vconn_ = t[2] == "on";
        AddSupply(atUs, SupplyEvent::kVconn, vconn_ ? 1 : 0);
        return true;
    }
    if (word == "rp" && t.size() == 3) {
        static constexpr std::pair<std::string_view, RpLevel> kLevels[] = {
            {"default", RpLevel::kDefault}, {"1.5", RpLevel::k1A5}, {"3.0", RpLevel::k3A0}};
        for (const auto& [name, level] : kLevels) {
            if (t[2] == name) {
                AddSupply(atUs, SupplyEvent::kRp, int32_t(level));
                return true;
            }
        }
    }
    error = "unknown event: " + std::string(word);
    return false;
}

void Compiler::ResetCounters(size_t fromSop, size_t toSop)
{
    for (size_t s = fromSop; s <= toSop; ++s)
        counters_[s] = {};
}

bool Compiler::Message(uint64_t atNs, Sop sop, const std::vector<std::string_view>& t, std::string& error)
{
    std::optional<MessageKind> kind;
    size_t first = 2;
    if (CarriesMessage(sop)) {
        if (t.size() < 3 || !(kind = ParseKind(t[2]))) {
            error = "unknown message type";
            return false;
        }
        first = 3;
    }
    MessageFields f;
    for (size_t i = first; i < t.size(); ++i) {
        if (!ParseField(t[i], f)) {
            error = "bad field: " + std::string(t[i]);
            return false;
        }
    }
    const bool isGoodCrc = kind && kind->cls == MessageClass::kControl && kind->code == msg::kGoodCrc;
    const bool cableSop = sop != Sop::kSop;
    // A GoodCRC comes from the other end of the message it answers.
    Sender from = Sender::kSource;
    if (isGoodCrc && lastSender_ == Sender::kPlug)
        from = lastPortSender_;
    else if (isGoodCrc)
        from = cableSop ? Sender::kPlug : lastSender_ == Sender::kSource ? Sender::kSink : Sender::kSource;
    from = f.from.value_or(from);
    if (from == Sender::kPlug && !cableSop) {
        error = "a cable plug talks only with SOP' or SOP''";
        return false;
    }

    Transmission tx;
    tx.startNs = atNs;
    tx.channel = f.channel.value_or(activeLine_);
    tx.bmc.bitRate = f.bitRate.value_or(bitRate_);
    tx.bmc.jitterNs = f.jitterNs.value_or(jitterNs_);
    tx.bmc.dutyDistortionNs = f.duty.value_or(duty_).NsAt(tx.bmc.bitRate);
    tx.bmc.spikes = f.spikes.value_or(spikes_);
    tx.bmc.seed = f.seed.value_or(seed_);
    tx.bmc.glitches = f.glitches;
    ++seed_;

    if (!CarriesMessage(sop)) {
        tx.message = ResetSignal(sop);
        if (sop == Sop::kHardReset) {
            ResetCounters(0, 4);
            requested_.reset();
            acceptEndUs_.reset();
            AddSupply(atNs / 1000, SupplyEvent::kVbus, kVsafe5vMv, kHardResetRecoveryUs);
            AddSupply(atNs / 1000, SupplyEvent::kLoad, kUnconfiguredLoadMa);
        } else {
            ResetCounters(1, 4);
        }
    } else {
        PdHeader h;
        h.specRevision = f.rev.value_or(rev_);
        h.messageType = kind->code;
        if (sop == Sop::kSop) {
            h.powerRoleOrCablePlug = from == Sender::kSource;
            if (f.dfp)
                sourceIsDfp_ = (from == Sender::kSource) == *f.dfp;
            h.dataRoleDfp = (from == Sender::kSource) == sourceIsDfp_;
        } else {
            h.powerRoleOrCablePlug = from == Sender::kPlug;
        }
        const size_t sopIndex = size_t(sop);
        if (kind->cls == MessageClass::kControl && kind->code == msg::kSoftReset)
            ResetCounters(sopIndex, sopIndex);
        uint8_t& counter = counters_[sopIndex][size_t(from)];
        if (isGoodCrc) {
            h.messageId = f.id.value_or(lastId_);
        } else if (f.retry) {
            h.messageId = f.id.value_or(uint8_t((counter + 7) & 7));
        } else {
            h.messageId = f.id.value_or(counter);
            counter = uint8_t((h.messageId + 1) & 7);
        }
        std::optional<PdMessage> m = BuildMessage(sop, *kind, h, f, error);
        if (!m)
            return false;
        tx.message = std::move(*m);
        if (!isGoodCrc) {
            lastSender_ = from;
            if (from != Sender::kPlug)
                lastPortSender_ = from;
            lastId_ = h.messageId;
        }
        if (cableSop && !vconn_) {
            // A cable plug needs VCONN; the port supplies it from the attach.
            vconn_ = true;
            AddSupply(attachUs_, SupplyEvent::kVconn, 1);
        }
    }
    tx.bits = EncodeTransmission(tx.message);
    ApplyBitErrors(tx.bits, f.errors, CarriesMessage(sop));
    const bool intact = f.errors.flipPayloadBits.empty() && f.errors.keepBits == 0 && !f.errors.dropEop &&
                        tx.bmc.glitches.empty() && tx.bmc.spikes.count == 0;
    if (kind && intact)
        FollowContract(tx, kind->cls, from,
                       kind->cls == MessageClass::kExtended ? Words(f.extData) : f.words);
    cursorNs_ = tx.EndNs();
    s_.transmissions.push_back(std::move(tx));
    return true;
}

// Source_Capabilities, Request, Accept and PS_RDY move VBUS: the source ramps
// to the requested voltage between its Accept and its PS_RDY, and the sink
// draws the requested current once the supply is ready.
void Compiler::FollowContract(const Transmission& t, MessageClass cls, Sender from,
                              const std::vector<uint32_t>& words)
{
    if (t.message.sop != Sop::kSop)
        return;
    const uint8_t code = t.message.header.messageType;
    const uint64_t startUs = t.startNs / 1000;
    const uint64_t endUs = t.EndNs() / 1000;
    const bool data = cls == MessageClass::kData;
    const bool control = cls == MessageClass::kControl;
    const bool capabilities = (data && code == msg::kSourceCapabilities) ||
                              (cls == MessageClass::kExtended && code == msg::kEprSourceCapabilities);
    if (from == Sender::kSource && capabilities) {
        caps_ = words;
    } else if (from == Sender::kSink && data && (code == msg::kRequest || code == msg::kEprRequest) &&
               !words.empty()) {
        requested_ = Requested(caps_, words[0]);
        acceptEndUs_.reset();
    } else if (from == Sender::kSource && control && code == msg::kAccept && requested_) {
        acceptEndUs_ = endUs;
    } else if (from == Sender::kSource && control && code == msg::kPsRdy && requested_ &&
               acceptEndUs_) {
        const uint64_t rampUs = startUs > *acceptEndUs_ ? startUs - *acceptEndUs_ : 0;
        AddSupply(*acceptEndUs_, SupplyEvent::kVbus, requested_->mv, uint32_t(rampUs));
        AddSupply(endUs, SupplyEvent::kLoad, requested_->ma);
        requested_.reset();
        acceptEndUs_.reset();
    }
}

std::optional<Scenario> Compiler::Finish(std::string& error)
{
    std::stable_sort(s_.transmissions.begin(), s_.transmissions.end(),
                     [](const Transmission& a, const Transmission& b) { return a.startNs < b.startNs; });
    std::stable_sort(s_.supply.begin(), s_.supply.end(),
                     [](const SupplyEvent& a, const SupplyEvent& b) { return a.atUs < b.atUs; });
    std::array<uint64_t, 2> busyUntil{0, 0};
    for (const Transmission& t : s_.transmissions) {
        if (t.startNs < busyUntil[size_t(t.channel)]) {
            error = "transmissions overlap on one CC line";
            return std::nullopt;
        }
        busyUntil[size_t(t.channel)] = t.EndNs();
    }
    const uint64_t endUs = cursorNs_ / 1000 + 1;
    if (s_.repeatPeriodUs != 0 && endUs > s_.repeatFromUs + s_.repeatPeriodUs) {
        error = "the repeated part is longer than its period";
        return std::nullopt;
    }
    if (!durationSet_)
        s_.durationUs =
            (s_.repeatPeriodUs != 0 ? s_.repeatFromUs + s_.repeatPeriodUs : endUs) + kDefaultTailUs;
    return std::move(s_);
}

}  // namespace

ScenarioParse ParseScenario(std::string_view text)
{
    Compiler compiler;
    ScenarioParse result;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        if (!compiler.Line(text.substr(start, end - start), result.error)) {
            result.errorLine = lineNumber;
            return result;
        }
        start = end + 1;
    }
    result.scenario = compiler.Finish(result.error);
    return result;
}

std::optional<Scenario> BuiltinScenario(std::string_view name)
{
    const std::string_view text = BuiltinScenarioText(name);
    if (text.empty())
        return std::nullopt;
    return ParseScenario(text).scenario;
}

}  // namespace kovaro::sim
