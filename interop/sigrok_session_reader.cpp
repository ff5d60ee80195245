#include "interop/sigrok_session_reader.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interop/sigrok_metadata.h"
#include "interop/toggle_scanner.h"

namespace kovaro::interop {

namespace {

using Result = Outcome<LogicCapture>;

constexpr uint64_t kMaxSmallFileBytes = 65536;
constexpr size_t kReadBytes = 1 << 20;
// Analog channels are kept at one value per millisecond.
constexpr uint64_t kAnalogStepsPerSecond = 1000;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

struct Entry {
    zip_uint64_t index = 0;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
};

std::optional<Entry> Find(zip_t* z, const std::string& name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0)
        return std::nullopt;
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_INDEX))
        return std::nullopt;
    return Entry{st.index, st.size, (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size};
}

// Streams one archive member to `sink`, never more than it declares.
template <typename Sink>
std::string ReadEntry(zip_t* z, const std::string& name, const Entry& e, std::vector<uint8_t>& buffer, Sink sink)
{
    if (e.size / kMaxInflateRatio > e.compressedSize + 1)
        return name + " claims to inflate " + std::to_string(e.size) + " bytes out of " +
               std::to_string(e.compressedSize);
    ZipFile f(zip_fopen_index(z, e.index, 0));
    if (!f)
        return "cannot read " + name + ": " + zip_strerror(z);
    uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buffer.data(), buffer.size());
        if (n < 0)
            return name + " is damaged: " + zip_file_strerror(f.get());
        if (n == 0)
            break;
        total += uint64_t(n);
        if (total > e.size)
            return name + " holds more than the archive says it does";
        sink(buffer.data(), size_t(n));
    }
    if (total != e.size)
        return name + " ends after " + std::to_string(total) + " of " + std::to_string(e.size) + " bytes";
    return {};
}

std::string ReadSmall(zip_t* z, const std::string& name, std::string& out, std::vector<uint8_t>& buffer)
{
    const std::optional<Entry> e = Find(z, name);
    if (!e)
        return "the archive has no " + name + " file";
    if (e->size > kMaxSmallFileBytes)
        return "the archive's " + name + " file is too large";
    return ReadEntry(z, name, *e, buffer,
                     [&](const uint8_t* p, size_t n) { out.append(reinterpret_cast<const char*>(p), n); });
}

// Members named `prefix` followed by 1, 2, ... in that order; a gap ends the list.
std::vector<std::pair<std::string, Entry>> Chunks(zip_t* z, const std::string& prefix)
{
    std::vector<std::pair<std::string, Entry>> chunks;
    for (unsigned k = 1;; ++k) {
        std::string name = prefix + std::to_string(k);
        std::optional<Entry> e = Find(z, name);
        if (!e)
            break;
        chunks.emplace_back(std::move(name), *e);
    }
    return chunks;
}

Result ReadArchive(zip_t* z)
{
    std::vector<uint8_t> buffer(kReadBytes);
    std::string version;
    if (std::string error = ReadSmall(z, "version", version, buffer); !error.empty())
        return Result::Fail("not a sigrok session: " + error);
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r' || version.back() == ' '))
        version.pop_back();
    if (version != "2")
        return Result::Fail("sigrok session version \"" + version.substr(0, 16) + "\" is not supported (only 2)");
    std::string metaText;
    if (std::string error = ReadSmall(z, "metadata", metaText, buffer); !error.empty())
        return Result::Fail(error);
    Outcome<SigrokMetadata> meta = ParseSigrokMetadata(metaText);
    if (!meta)
        return Result::Fail(meta.error);
    const SigrokMetadata& m = *meta.value;

    LogicCapture capture;
    capture.format = CaptureFormat::kSigrokSession;
    capture.sampleRateHz = m.sampleRateHz;
    capture.logic.resize(m.totalProbes);
    for (unsigned i = 0; i < m.totalProbes; ++i) {
        auto name = m.probeNames.find(i + 1);
        capture.logic[i].name = name != m.probeNames.end() ? name->second : "D" + std::to_string(i);
    }

    const auto logicChunks = Chunks(z, m.captureFile + "-");
    if (m.totalProbes > 0) {
        uint64_t declared = 0;
        for (const auto& [name, e] : logicChunks)
            declared += e.size;
        if (declared % m.unitSize != 0)
            return Result::Fail("the logic data is not a whole number of " + std::to_string(m.unitSize) +
                                "-byte samples");
        ToggleScanner scanner(capture.logic, m.unitSize);
        for (const auto& [name, e] : logicChunks) {
            std::string error =
                ReadEntry(z, name, e, buffer, [&](const uint8_t* p, size_t n) { scanner.Feed(p, n); });
            if (!error.empty())
                return Result::Fail(error);
        }
        capture.sampleCount = scanner.Samples();
    }

    const uint64_t step = std::max<uint64_t>(1, m.sampleRateHz / kAnalogStepsPerSecond);
    for (unsigned a = 0; a < m.totalAnalog; ++a) {
        const unsigned number = m.totalProbes + 1 + a;
        AnalogChannel channel;
        auto name = m.analogNames.find(number);
        channel.name = name != m.analogNames.end() ? name->second : "A" + std::to_string(a);
        channel.stepSamples = step;
        uint64_t sample = 0;
        uint8_t partial[4];
        unsigned partialBytes = 0;
        auto take = [&](const uint8_t* p, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                partial[partialBytes++] = p[i];
                if (partialBytes < 4)
                    continue;
                partialBytes = 0;
                if (sample % step == 0) {
                    float v;
                    std::memcpy(&v, partial, 4);
                    channel.values.push_back(v);
                }
                ++sample;
            }
        };
        for (const auto& [chunk, e] : Chunks(z, "analog-1-" + std::to_string(number) + "-")) {
            if (capture.sampleCount > 0 && (sample + e.size / 4) > capture.sampleCount)
                return Result::Fail(chunk + " holds more samples than the logic data");
            std::string error = ReadEntry(z, chunk, e, buffer, take);
            if (!error.empty())
                return Result::Fail(error);
        }
        if (m.totalProbes == 0)
            capture.sampleCount = std::max(capture.sampleCount, sample);
        if (!channel.values.empty())
            capture.analog.push_back(std::move(channel));
    }
    return Result{std::move(capture), {}};
}

Result Open(zip_source_t* source)
{
    zip_error_t error;
    zip_error_init(&error);
    Zip z(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        return Result::Fail("not a readable zip archive: " + text);
    }
    zip_error_fini(&error);
    return ReadArchive(z.get());
}

}  // namespace

Outcome<LogicCapture> ReadSigrokSession(const std::filesystem::path& path)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!source) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Result::Fail("cannot open " + path.string() + ": " + text);
    }
    zip_error_fini(&error);
    return Open(source);
}

Outcome<LogicCapture> ReadSigrokSession(std::span<const uint8_t> archive)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_error_fini(&error);
    if (!source)
        return Result::Fail("out of memory");
    return Open(source);
}

}  // namespace kovaro::interop
