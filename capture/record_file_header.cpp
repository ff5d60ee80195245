#include "capture/record_file_header.h"

#include <algorithm>
#include <fstream>

namespace kovaro {
namespace {

constexpr size_t kLeadingBlocks = 2;

void ApplyEntry(RecordFileSummary& summary, const InfoEntry& entry)
{
    switch (entry.type) {
    case kInfoFirmwareVersion:
        if (const auto version = InfoValueU16(entry))
            summary.firmwareVersion = *version;
        return;
    case kInfoSerialNumber:
        if (entry.value.size() >= kSerialByteCount) {
            SerialBytes serial;
            std::copy_n(entry.value.begin(), kSerialByteCount, serial.begin());
            summary.serial = serial;
        }
        return;
    case kInfoStreamByteCount:
        if (const auto count = InfoValueU64(entry))
            summary.streamByteCount = *count;
        return;
    default:
        if (const auto index = CalIndexOfInfoType(entry.type))
            if (const auto ratio = InfoValueI32(entry))
                summary.calRatios[size_t(*index)] = *ratio;
        return;
    }
}

}  // namespace

RecordFileSummary SummarizeRecordFile(std::span<const uint8_t> leadingBytes)
{
    RecordFileSummary summary;
    const size_t blocks = std::min(leadingBytes.size() / kBlockSize, kLeadingBlocks);
    for (size_t i = 0; i < blocks; ++i) {
        const InfoBlockView block = leadingBytes.subspan(i * kBlockSize).first<kBlockSize>();
        if (!IsInfoBlock(block))
            continue;
        ForEachInfoEntry(block, [&](const InfoEntry& entry) { ApplyEntry(summary, entry); });
    }
    if (blocks > 0 && IsInfoBlock(leadingBytes.first<kBlockSize>()))
        summary.header = summary.streamByteCount ? RecordHeaderState::kComplete
                                                 : RecordHeaderState::kPlaceholder;
    return summary;
}

std::optional<RecordFileSummary> ReadRecordFileSummary(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::array<uint8_t, kLeadingBlocks * kBlockSize> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return SummarizeRecordFile(std::span(bytes).first(size_t(file.gcount())));
}

}  // namespace kovaro
