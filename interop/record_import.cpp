#include "interop/record_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <span>

#include "capture/block.h"
#include "capture/record_file_writer.h"
#include "capture/units.h"
#include "interop/sigrok_session_reader.h"
#include "interop/supply_channels.h"
#include "interop/vcd_reader.h"
#include "sim/analyzer_stream.h"

namespace kovaro::interop {

namespace {

__extension__ typedef unsigned __int128 Wide;

using Result = Outcome<ImportNote>;

// The stream is produced and written in steps of this much capture time.
constexpr uint64_t kStepNs = 100'000'000;
// Idle fillers after the last sample, so that the block holding the gap that
// closes the last packet is complete: two blocks' worth of counter wraps.
uint64_t TrailingIdleNs(int tickDivisor)
{
    return uint64_t(2 * 56 * 256) * uint64_t(tickDivisor) * 1000 / 48 + 1000;
}

// The raw current word the analyzer would have sent for `ma`: the host's
// conversion is not one to one, so the nearest word that reads back as `ma`.
int16_t RawFromMilliamps(int ma)
{
    const int guess = int(std::lround(double(ma) * 1598.0 / 1500.0));
    for (int delta : {0, 1, -1, 2, -2}) {
        const int raw = std::clamp(guess + delta, -32768, 32767);
        if (CurrentFromRaw(uint16_t(int16_t(raw))) == ma)
            return int16_t(raw);
    }
    return int16_t(std::clamp(guess, -32768, 32767));
}

class SupplyFromAnalog {
public:
    SupplyFromAnalog(const LogicCapture& capture) : rate_(capture.sampleRateHz)
    {
        for (const AnalogChannel& a : capture.analog)
            if (std::optional<SupplyQuantity> q = SupplyQuantityOf(a.name); q && !channels_[*q])
                channels_[*q] = &a;
    }
    bool Any() const
    {
        return std::any_of(channels_.begin(), channels_.end(), [](const AnalogChannel* a) { return a != nullptr; });
    }
    sim::SampleRecord operator()(uint64_t relUs) const
    {
        const uint64_t sample = uint64_t(Wide(relUs) * rate_ / 1'000'000);
        auto milli = [&](SupplyQuantity q) {
            const AnalogChannel* a = channels_[q];
            if (!a || a->values.empty())
                return 0.0;
            const uint64_t k = std::min<uint64_t>(sample / a->stepSamples, a->values.size() - 1);
            const double v = double(a->values[k]) * 1000.0;
            return std::isfinite(v) ? std::round(v) : 0.0;
        };
        auto mv = [&](SupplyQuantity q) { return uint16_t(std::clamp(milli(q), 0.0, 65535.0)); };
        auto raw = [&](SupplyQuantity q) { return RawFromMilliamps(int(std::clamp(milli(q), -30758.0, 30758.0))); };
        sim::SampleRecord r;
        r.vbusMv = mv(kVbusVolts);
        r.vbusRaw = raw(kVbusAmps);
        r.cc1Mv = mv(kCc1Volts);
        r.cc1Raw = raw(kCc1Amps);
        r.cc2Mv = mv(kCc2Volts);
        r.cc2Raw = raw(kCc2Amps);
        return r;
    }

private:
    uint64_t rate_;
    std::array<const AnalogChannel*, kSupplyQuantityCount> channels_{};
};

// Without supply channels only the first sample is kept: it sets the capture's
// time zero, and packets after it carry no supply values.
void DropLaterSamples(std::vector<uint8_t>& stream, bool& sampleKept)
{
    size_t out = 0;
    for (size_t in = 0; in + kBlockSize <= stream.size(); in += kBlockSize) {
        if (KindOfBlock(&stream[in]) == BlockKind::Samples) {
            if (sampleKept)
                continue;
            sampleKept = true;
        }
        if (out != in)
            std::copy_n(stream.begin() + std::ptrdiff_t(in), kBlockSize, stream.begin() + std::ptrdiff_t(out));
        out += kBlockSize;
    }
    stream.resize(out);
}

// A record file cut short would open as a shorter capture: none is left behind.
Result WriteFailed(CRecordFileWriter& writer, const std::filesystem::path& output)
{
    writer.Finish();
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    return Result::Fail("cannot write " + output.string());
}

}  // namespace

Outcome<ImportNote> WriteImportedRecord(const LogicCapture& capture, const ImportOptions& options,
                                        const std::filesystem::path& output)
{
    if (capture.sampleRateHz == 0)
        return Result::Fail("the capture has no sample rate");
    Outcome<ChannelChoice> choice = ChooseChannels(capture, options.cc1Channel, options.cc2Channel);
    if (!choice)
        return Result::Fail(choice.error);
    const std::array<int, 2> lines{choice.value->cc1, choice.value->cc2};
    std::vector<const std::vector<uint64_t>*> toggleLists;
    for (int c : lines)
        if (c >= 0)
            toggleLists.push_back(&capture.logic[size_t(c)].toggles);
    const TimeBase base = ChooseTimeBase(capture.sampleRateHz, toggleLists);

    ImportNote note;
    note.format = capture.format;
    note.sampleRateHz = capture.sampleRateHz;
    note.tickDivisor = base.tickDivisor;
    if (lines[0] >= 0)
        note.cc1Channel = capture.logic[size_t(lines[0])].name;
    if (lines[1] >= 0)
        note.cc2Channel = capture.logic[size_t(lines[1])].name;

    SupplyFromAnalog supply(capture);
    const bool withSupply = supply.Any();
    sim::AnalyzerConfig config;
    config.tickDivisor = base.tickDivisor;
    config.samplingIntervalMs = kImportSamplingMs;
    sim::AnalyzerStream stream(config, supply);
    for (int line = 0; line < 2; ++line) {
        if (lines[size_t(line)] < 0)
            continue;
        std::vector<uint64_t> ticks;
        const std::vector<uint64_t>& toggles = capture.logic[size_t(lines[size_t(line)])].toggles;
        ticks.reserve(toggles.size());
        for (uint64_t s : toggles)
            ticks.push_back(TickOfSample(s, capture.sampleRateHz, base.tickDivisor));
        stream.AddEdgeTicks(line, ticks);
    }

    CRecordFileWriter writer;
    if (!writer.Create(output, kUnityCalRatios, RecordDeviceInfo{}))
        return Result::Fail("cannot create " + output.string());
    const uint64_t endNs =
        uint64_t(Wide(capture.sampleCount) * 1'000'000'000 / capture.sampleRateHz) + TrailingIdleNs(base.tickDivisor);
    std::vector<uint8_t> chunk;
    bool sampleKept = false;
    for (uint64_t t = 0; t < endNs;) {
        t = std::min(endNs, t + kStepNs);
        chunk.clear();
        stream.Produce(t, chunk);
        if (!withSupply)
            DropLaterSamples(chunk, sampleKept);
        if (!chunk.empty() && !writer.Append(chunk))
            return WriteFailed(writer, output);
    }
    const InfoBlock noteBlock = ImportNoteBlock(note);
    if (!writer.Append(noteBlock) || !writer.Finish())
        return WriteFailed(writer, output);
    return Result{note, {}};
}

Outcome<ImportNote> ImportCapture(const std::filesystem::path& input, const ImportOptions& options,
                                  const std::filesystem::path& output)
{
    char magic[4] = {};
    {
        std::ifstream in(input, std::ios::binary);
        if (!in)
            return Result::Fail("cannot open " + input.string());
        in.read(magic, 4);
    }
    const bool zip = magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4;
    Outcome<LogicCapture> capture = zip ? ReadSigrokSession(input) : ReadVcd(input);
    if (!capture)
        return Result::Fail(input.string() + ": " + capture.error);
    return WriteImportedRecord(*capture.value, options, output);
}

}  // namespace kovaro::interop
