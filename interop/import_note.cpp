#include "interop/import_note.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "capture/little_endian.h"
#include "interop/sigrok_metadata.h"

namespace kovaro::interop {

namespace {

// The source entry takes 12 bytes; the two names share the rest of the block.
constexpr size_t kMaxNameBytes = 22;
// Trailers of saved markers may follow the note; this many are looked through.
constexpr int kMaxTrailingBlocks = 256;

// A dump's timescale from its rate: 1e9 Hz is "1 ns".
std::string TimescaleText(uint64_t rateHz)
{
    static const char* const kUnits[] = {"fs", "ps", "ns", "us", "ms", "s"};
    if (rateHz == 0 || 1'000'000'000'000'000ull % rateHz != 0)
        return "1/" + SampleRateText(rateHz);
    uint64_t period = 1'000'000'000'000'000ull / rateHz;
    size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && period % 1000 == 0) {
        period /= 1000;
        ++unit;
    }
    return std::to_string(period) + " " + kUnits[unit];
}

}  // namespace

InfoBlock ImportNoteBlock(const ImportNote& note)
{
    InfoBlock b{};
    WriteLe16(b.data(), kInfoBlockWord);
    size_t pos = kInfoFirstEntryOffset;
    b[pos++] = kInfoImportSource;
    b[pos++] = 10;
    b[pos++] = uint8_t(note.format);
    b[pos++] = uint8_t(note.tickDivisor - 1);
    WriteLe32(&b[pos], uint32_t(note.sampleRateHz));
    WriteLe32(&b[pos + 4], uint32_t(note.sampleRateHz >> 32));
    pos += 8;
    for (const auto& [type, name] : {std::pair{kInfoImportCc1, &note.cc1Channel}, std::pair{kInfoImportCc2, &note.cc2Channel}}) {
        if (name->empty())
            continue;
        const size_t n = std::min(name->size(), kMaxNameBytes);
        b[pos++] = type;
        b[pos++] = uint8_t(n);
        std::copy_n(name->begin(), n, b.begin() + std::ptrdiff_t(pos));
        pos += n;
    }
    b[pos] = kInfoEnd;
    return b;
}

std::optional<ImportNote> ParseImportNote(InfoBlockView block)
{
    if (!IsInfoBlock(block))
        return std::nullopt;
    ImportNote note;
    bool found = false;
    ForEachInfoEntry(block, [&](const InfoEntry& e) {
        if (e.type == kInfoImportSource && e.value.size() == 10) {
            note.format = CaptureFormat(e.value[0]);
            note.tickDivisor = int(e.value[1]) + 1;
            note.sampleRateHz = uint64_t(ReadLe32(&e.value[2])) | uint64_t(ReadLe32(&e.value[6])) << 32;
            found = note.format == CaptureFormat::kSigrokSession || note.format == CaptureFormat::kVcd;
        } else if (e.type == kInfoImportCc1) {
            note.cc1Channel.assign(e.value.begin(), e.value.end());
        } else if (e.type == kInfoImportCc2) {
            note.cc2Channel.assign(e.value.begin(), e.value.end());
        }
    });
    if (!found)
        return std::nullopt;
    return note;
}

std::optional<ImportNote> ReadImportNote(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    const std::streamoff blocks = size / std::streamoff(kBlockSize);
    for (std::streamoff k = blocks - 1; k >= 2 && k >= blocks - kMaxTrailingBlocks; --k) {
        InfoBlock b;
        in.seekg(k * std::streamoff(kBlockSize));
        if (!in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size())))
            return std::nullopt;
        if (!IsInfoBlock(b))
            return std::nullopt;
        if (std::optional<ImportNote> note = ParseImportNote(b))
            return note;
    }
    return std::nullopt;
}

std::string ImportNoteText(const ImportNote& note)
{
    std::string text = note.format == CaptureFormat::kVcd
                           ? "converted from a value change dump with timescale " + TimescaleText(note.sampleRateHz)
                           : "converted from a sigrok session sampled at " + SampleRateText(note.sampleRateHz);
    std::string lines;
    if (!note.cc1Channel.empty())
        lines += "CC1 from " + note.cc1Channel;
    if (!note.cc2Channel.empty())
        lines += (lines.empty() ? "" : ", ") + std::string("CC2 from ") + note.cc2Channel;
    if (!lines.empty())
        text += " (" + lines + ")";
    char tick[64];
    std::snprintf(tick, sizeof tick, " with tick divisor %d (%.6g MHz)", note.tickDivisor,
                  48.0 / double(note.tickDivisor));
    return text + tick;
}

}  // namespace kovaro::interop
