#include "capture/info_block.h"

#include <algorithm>

namespace kovaro {
namespace {

// A trailer block is closed once an entry ends past this offset: the longest
// entry (10 bytes) still fits when it starts here.
constexpr size_t kTrailerSplitOffset = 54;
constexpr size_t kLongestTrailerEntry = 10;
static_assert(kTrailerSplitOffset + kLongestTrailerEntry == kBlockSize);

// Fills one information block entry by entry, leaving the rest 0.
class InfoBlockFiller {
public:
    InfoBlockFiller() { Reset(); }

    void Reset()
    {
        block_ = PlaceholderHeaderBlock();
        pos_ = kInfoFirstEntryOffset;
    }

    // Callers never add more than fits; the split rule and the fixed layouts see to that.
    void Add(uint8_t type, std::span<const uint8_t> value)
    {
        block_[pos_] = type;
        block_[pos_ + 1] = uint8_t(value.size());
        std::copy(value.begin(), value.end(), block_.begin() + std::ptrdiff_t(pos_ + 2));
        pos_ += 2 + value.size();
    }

    void AddU16(uint8_t type, uint16_t value)
    {
        uint8_t bytes[2];
        WriteLe16(bytes, value);
        Add(type, bytes);
    }

    void AddU32(uint8_t type, uint32_t value)
    {
        uint8_t bytes[4];
        WriteLe32(bytes, value);
        Add(type, bytes);
    }

    void AddU64(uint8_t type, uint64_t value)
    {
        uint8_t bytes[8];
        for (size_t i = 0; i < 8; ++i)
            bytes[i] = uint8_t(value >> (8 * i));
        Add(type, bytes);
    }

    size_t Position() const { return pos_; }
    bool HasEntries() const { return pos_ > kInfoFirstEntryOffset; }

    // The end byte goes in only when there is room; a full block ends by its size.
    InfoBlock Close()
    {
        if (pos_ < kBlockSize)
            block_[pos_] = kInfoEnd;
        return block_;
    }

private:
    InfoBlock block_;
    size_t pos_ = kInfoFirstEntryOffset;
};

}  // namespace

bool IsInfoBlock(InfoBlockView block)
{
    return ReadLe16(block.data()) == kInfoBlockWord;
}

std::optional<uint64_t> InfoValueU64(const InfoEntry& entry)
{
    if (entry.value.size() < 8)
        return std::nullopt;
    return uint64_t(ReadLe32(entry.value.data())) | uint64_t(ReadLe32(entry.value.data() + 4)) << 32;
}

std::optional<int64_t> InfoValueI64(const InfoEntry& entry)
{
    const std::optional<uint64_t> value = InfoValueU64(entry);
    if (!value)
        return std::nullopt;
    return int64_t(*value);
}

std::optional<int32_t> InfoValueI32(const InfoEntry& entry)
{
    if (entry.value.size() < 4)
        return std::nullopt;
    return int32_t(ReadLe32(entry.value.data()));
}

std::optional<uint16_t> InfoValueU16(const InfoEntry& entry)
{
    if (entry.value.size() < 2)
        return std::nullopt;
    return ReadLe16(entry.value.data());
}

std::optional<CalIndex> CalIndexOfInfoType(uint8_t type)
{
    if (type < kInfoCalRatioFirst || type >= kInfoCalRatioFirst + kCalCount)
        return std::nullopt;
    return CalIndex(type - kInfoCalRatioFirst);
}

InfoBlock PlaceholderHeaderBlock()
{
    InfoBlock block{};
    WriteLe16(block.data(), kInfoBlockWord);
    return block;
}

InfoBlock HeaderBlock(uint16_t firmwareVersion, const SerialBytes& serial, uint64_t streamByteCount)
{
    InfoBlockFiller filler;
    filler.Add(kInfoFormatTag, kFormatTagValue);
    filler.AddU16(kInfoFirmwareVersion, firmwareVersion);
    filler.Add(kInfoSerialNumber, serial);
    filler.AddU64(kInfoStreamByteCount, streamByteCount);
    return filler.Close();
}

InfoBlock CalibrationBlock(const CalRatios& ratios)
{
    InfoBlockFiller filler;
    for (int i = 0; i < kCalCount; ++i)
        filler.AddU32(uint8_t(kInfoCalRatioFirst + i), uint32_t(ratios[size_t(i)]));
    return filler.Close();
}

std::optional<TrailerMarkKind> TrailerMarkKindOf(bool isMarkerB, bool isMarkerA, bool listMarked)
{
    if (isMarkerB)
        return TrailerMarkKind::kMarkerB;
    if (isMarkerA)
        return TrailerMarkKind::kMarkerA;
    if (listMarked)
        return TrailerMarkKind::kList;
    return std::nullopt;
}

std::vector<InfoBlock> TrailerBlocks(int64_t timeOrigin, std::span<const TrailerMark> marks,
                                     const std::optional<GraphMarkers>& graph)
{
    std::vector<InfoBlock> blocks;
    InfoBlockFiller filler;
    const auto closeWhenFull = [&] {
        if (filler.Position() > kTrailerSplitOffset) {
            blocks.push_back(filler.Close());
            filler.Reset();
        }
    };
    const auto add = [&](uint8_t type, uint64_t value) {
        filler.AddU64(type, value);
        closeWhenFull();
    };

    add(kInfoTimeOrigin, uint64_t(timeOrigin));
    filler.Add(kInfoClearMarkers, {});
    closeWhenFull();
    for (const TrailerMark& mark : marks)
        add(uint8_t(mark.kind), mark.relTimeUs);
    if (graph) {
        // Unsigned sums: two's complement wrap instead of signed overflow on absurd values.
        add(kInfoGraphMarkerO, uint64_t(graph->markerO) + uint64_t(timeOrigin));
        add(kInfoGraphMarkerX, uint64_t(graph->markerX) + uint64_t(timeOrigin));
    }
    if (filler.HasEntries())
        blocks.push_back(filler.Close());
    return blocks;
}

}  // namespace kovaro
