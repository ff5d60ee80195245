#include "interop/sigrok_session_writer.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "capture/capture_store.h"
#include "interop/record_edges.h"
#include "interop/sigrok_metadata.h"
#include "interop/supply_channels.h"
#include "interop/time_base.h"

namespace kovaro::interop {

namespace {

// After the last edge or sample, so that a decoder sees the last packet end.
constexpr uint64_t kTrailingIdleUs = 1000;

// One supply reading at the session sample where it takes effect.
struct SupplyPoint {
    uint64_t sample = 0;
    std::array<float, kSupplyQuantityCount> values{};
};

struct Session {
    uint64_t rateHz = 0;
    uint64_t clocksPerSample = 1;  // 48 MHz counts
    uint64_t originClock = 0;      // the first supply sample
    uint64_t sampleCount = 0;
    std::array<std::vector<uint64_t>, 2> toggles;  // session samples
    std::vector<SupplyPoint> supply;
};

// Produces the bytes of one chunk member when libzip asks for them.
class ChunkSource {
public:
    ChunkSource(const Session& s, int analog, uint64_t first, uint64_t count)
        : s_(s), analog_(analog), first_(first), count_(count)
    {
    }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        return static_cast<ChunkSource*>(self)->Handle(data, len, cmd);
    }

private:
    uint64_t Bytes() const { return count_ * (analog_ < 0 ? 1 : 4); }

    zip_int64_t Handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            pos_ = 0;
            Seek();
            return 0;
        case ZIP_SOURCE_READ:
            return zip_int64_t(Read(static_cast<uint8_t*>(data), len));
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (len < sizeof(zip_stat_t))
                return -1;
            zip_stat_t* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = Bytes();
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, len);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    void Seek()
    {
        for (int line = 0; line < 2; ++line) {
            const auto& t = s_.toggles[size_t(line)];
            const size_t before = size_t(std::lower_bound(t.begin(), t.end(), first_ + 1) - t.begin());
            next_[size_t(line)] = before;
            level_[size_t(line)] = before % 2 == 1;
        }
        auto after = std::upper_bound(s_.supply.begin(), s_.supply.end(), first_,
                                      [](uint64_t s, const SupplyPoint& p) { return s < p.sample; });
        supplyNext_ = size_t(after - s_.supply.begin());
    }

    // The sample from which the current value ends, at most `end`.
    uint64_t RunEnd(uint64_t at, uint64_t end) const
    {
        if (analog_ < 0) {
            for (int line = 0; line < 2; ++line) {
                const auto& t = s_.toggles[size_t(line)];
                if (next_[size_t(line)] < t.size())
                    end = std::min(end, t[next_[size_t(line)]]);
            }
        } else if (supplyNext_ < s_.supply.size()) {
            end = std::min(end, s_.supply[supplyNext_].sample);
        }
        return std::max(end, at + 1);
    }

    void Advance(uint64_t at)
    {
        if (analog_ < 0) {
            for (int line = 0; line < 2; ++line) {
                const auto& t = s_.toggles[size_t(line)];
                while (next_[size_t(line)] < t.size() && t[next_[size_t(line)]] <= at) {
                    level_[size_t(line)] = !level_[size_t(line)];
                    ++next_[size_t(line)];
                }
            }
        } else {
            while (supplyNext_ < s_.supply.size() && s_.supply[supplyNext_].sample <= at)
                ++supplyNext_;
        }
    }

    size_t Read(uint8_t* out, uint64_t len)
    {
        const size_t unit = analog_ < 0 ? 1 : 4;
        const uint64_t samples = std::min<uint64_t>(len / unit, count_ - pos_);
        uint64_t at = first_ + pos_;
        const uint64_t end = at + samples;
        uint8_t* p = out;
        while (at < end) {
            Advance(at);
            const uint64_t runEnd = RunEnd(at, end);
            const uint64_t n = runEnd - at;
            if (analog_ < 0) {
                std::memset(p, int(level_[0]) | int(level_[1]) << 1, n);
            } else {
                const float v = supplyNext_ > 0 ? s_.supply[supplyNext_ - 1].values[size_t(analog_)] : 0.0f;
                for (uint64_t k = 0; k < n; ++k)
                    std::memcpy(p + 4 * k, &v, 4);
            }
            p += n * unit;
            at = runEnd;
        }
        pos_ += samples;
        return size_t(samples * unit);
    }

    const Session& s_;
    int analog_;  // -1 for the logic chunk, else the SupplyQuantity
    uint64_t first_;
    uint64_t count_;
    uint64_t pos_ = 0;
    std::array<size_t, 2> next_{};
    std::array<bool, 2> level_{};
    size_t supplyNext_ = 0;
    zip_error_t error_{};
};

std::string Metadata(const Session& s)
{
    std::string m = "[device 1]\ncapturefile=logic-1\ntotal probes=2\nsamplerate=" + SampleRateText(s.rateHz) +
                    "\ntotal analog=" + std::to_string(kSupplyQuantityCount) + "\nprobe1=CC1\nprobe2=CC2\n";
    for (size_t q = 0; q < kSupplyQuantityCount; ++q)
        m += "analog" + std::to_string(3 + q) + "=" + std::string(kSupplyChannelNames[q].exported) + "\n";
    return m + "unitsize=1\n";
}

std::string ZipError(zip_t* z) { return zip_strerror(z); }

bool AddMember(zip_t* z, const std::string& name, zip_source_t* source, bool compress)
{
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(z, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1) == 0;
}

}  // namespace

std::string WriteSigrokSession(const std::filesystem::path& recordFile, const std::filesystem::path& output)
{
    CCaptureStore store;
    if (!store.Load(recordFile.string()))
        return "cannot read " + recordFile.string();
    const std::optional<uint64_t> firstSample = store.FirstSampleTime();
    if (!firstSample)
        return "the record file holds no supply samples, so its packets have no time";
    std::optional<RecordEdges> edges = ReadRecordEdges(recordFile);
    if (!edges)
        return "cannot read " + recordFile.string();

    // One session sample per edge counter tick, where the rate is a whole number of Hz.
    Session s;
    const int divisor = edges->tickDivisor.value_or(20);
    s.clocksPerSample = kTickClockHz % uint64_t(divisor) == 0 ? uint64_t(divisor) : 1;
    s.rateHz = kTickClockHz / s.clocksPerSample;
    s.originClock = *firstSample * kTickClockHz / 1'000'000 / uint64_t(divisor) * uint64_t(divisor);
    uint64_t lastClock = s.originClock;
    for (int line = 0; line < 2; ++line) {
        std::vector<uint64_t>& out = s.toggles[size_t(line)];
        for (uint64_t c : edges->clocks[size_t(line)]) {
            if (c < s.originClock)
                continue;  // before the capture's time zero: the store drops these too
            const uint64_t sample = (c - s.originClock) / s.clocksPerSample;
            if (out.empty() || sample > out.back())
                out.push_back(sample);
            else
                out.push_back(out.back() + 1);
            lastClock = std::max(lastClock, c);
        }
        std::vector<uint64_t>().swap(edges->clocks[size_t(line)]);
    }
    for (size_t i = 0; i < store.SampleCount(); ++i) {
        const CVbusInfo& v = *store.SampleAt(i);
        const uint64_t clock = (*firstSample + v.relTimeUs) * kTickClockHz / 1'000'000;
        SupplyPoint p;
        p.sample = (clock - std::min(clock, s.originClock)) / s.clocksPerSample;
        p.values = {float(v.vbusMv) / 1000.0f, float(v.vbusMa) / 1000.0f, float(v.cc1Mv) / 1000.0f,
                    float(v.cc1Ma) / 1000.0f,  float(v.cc2Mv) / 1000.0f,  float(v.cc2Ma) / 1000.0f};
        s.supply.push_back(p);
        lastClock = std::max(lastClock, clock);
    }
    s.sampleCount = (lastClock - s.originClock + kTrailingIdleUs * 48) / s.clocksPerSample + 1;

    int error = 0;
    zip_t* z = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        std::string text = "cannot create " + output.string() + ": " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return text;
    }
    static const char kVersion[] = "2";
    const std::string metadata = Metadata(s);
    bool ok = AddMember(z, "version", zip_source_buffer(z, kVersion, 1, 0), false) &&
              AddMember(z, "metadata", zip_source_buffer(z, metadata.data(), metadata.size(), 0), true);
    for (int analog = -1; ok && analog < int(kSupplyQuantityCount); ++analog) {
        const std::string prefix = analog < 0 ? "logic-1-" : "analog-1-" + std::to_string(3 + analog) + "-";
        unsigned chunk = 1;
        for (uint64_t first = 0; ok && first < s.sampleCount; first += kSessionChunkSamples, ++chunk) {
            auto* source = new ChunkSource(s, analog, first, std::min(kSessionChunkSamples, s.sampleCount - first));
            zip_source_t* zs = zip_source_function(z, &ChunkSource::Callback, source);
            if (!zs)
                delete source;
            ok = AddMember(z, prefix + std::to_string(chunk), zs, true);
        }
    }
    if (!ok) {
        std::string text = "cannot write " + output.string() + ": " + ZipError(z);
        zip_discard(z);
        return text;
    }
    if (zip_close(z) != 0) {
        std::string text = "cannot write " + output.string() + ": " + ZipError(z);
        zip_discard(z);
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        return text;
    }
    return {};
}

}  // namespace kovaro::interop
