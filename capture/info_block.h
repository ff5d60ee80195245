#pragma once
// Information blocks: the 64-byte blocks tagged 0xFFF0 that this program writes
// into record files around the analyzer stream (header, calibration, trailer).
// They carry a list of type-length-value entries from byte 2 on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "capture/block.h"
#include "capture/vbus_info.h"

namespace kovaro {

using InfoBlock = std::array<uint8_t, kBlockSize>;
using InfoBlockView = std::span<const uint8_t, kBlockSize>;

// Entry types.
inline constexpr uint8_t kInfoFormatTag = 1;        // 2 bytes: 07 01
inline constexpr uint8_t kInfoFirmwareVersion = 2;  // 2 bytes: version word, 1.03 is 0x0103
inline constexpr uint8_t kInfoSerialNumber = 3;     // 12 bytes
inline constexpr uint8_t kInfoStreamByteCount = 4;  // 8 bytes: stream bytes behind the two leading blocks
inline constexpr uint8_t kInfoTimeOrigin = 5;       // 8 bytes, signed microseconds
inline constexpr uint8_t kInfoClearMarkers = 16;    // no value: forget every marker read so far
inline constexpr uint8_t kInfoListMarker = 17;      // 8 bytes: relTimeUs of a marked packet
inline constexpr uint8_t kInfoMarkerA = 18;         // 8 bytes: relTimeUs of the marker-A packet
inline constexpr uint8_t kInfoMarkerB = 19;         // 8 bytes: relTimeUs of the marker-B packet
inline constexpr uint8_t kInfoGraphMarkerO = 24;    // 8 bytes, relTimeUs scale
inline constexpr uint8_t kInfoGraphMarkerX = 25;    // 8 bytes, relTimeUs scale
inline constexpr uint8_t kInfoCalRatioFirst = 32;   // 32..37: 4-byte ratios in CalIndex order
inline constexpr uint8_t kInfoEnd = 255;

inline constexpr uint8_t kFormatTagValue[2] = {0x07, 0x01};

inline constexpr size_t kSerialByteCount = 12;
using SerialBytes = std::array<uint8_t, kSerialByteCount>;

inline constexpr size_t kInfoFirstEntryOffset = 2;
// An entry needs its type and length bytes, so none can start past byte 62.
inline constexpr size_t kInfoLastEntryOffset = kBlockSize - 2;

// Whether the block's first word is the information block tag.
bool IsInfoBlock(InfoBlockView block);

struct InfoEntry {
    uint8_t type = 0;
    std::span<const uint8_t> value;  // always inside the block
};

// Calls onEntry(const InfoEntry&) for every entry of the block, in order.
// An entry is taken only when its announced length keeps it inside the block;
// one that does not ends the list, as do type 255 and running out of room for
// another type and length pair. Unknown types are passed on; the caller skips them.
template <class F>
void ForEachInfoEntry(InfoBlockView block, F&& onEntry)
{
    size_t pos = kInfoFirstEntryOffset;
    while (pos <= kInfoLastEntryOffset) {
        const uint8_t type = block[pos];
        if (type == kInfoEnd)
            return;
        const size_t length = block[pos + 1];
        const size_t next = pos + 2 + length;
        if (next > kBlockSize)
            return;
        onEntry(InfoEntry{type, block.subspan(pos + 2, length)});
        pos = next;
    }
}

// Value readers. An 8-byte value is two 32-bit halves, low half first.
// A value shorter than its type needs reads as none: a lying length must
// not make the reader take bytes of the next entry as this one's value.
std::optional<uint64_t> InfoValueU64(const InfoEntry& entry);
std::optional<int64_t> InfoValueI64(const InfoEntry& entry);
std::optional<int32_t> InfoValueI32(const InfoEntry& entry);
std::optional<uint16_t> InfoValueU16(const InfoEntry& entry);

// The calibration ratio an entry type carries (CalIndex), none for other types.
std::optional<CalIndex> CalIndexOfInfoType(uint8_t type);

// The header of a file still being recorded: the tag, everything else 0.
InfoBlock PlaceholderHeaderBlock();
// The header written over the placeholder when the file is finished.
InfoBlock HeaderBlock(uint16_t firmwareVersion, const SerialBytes& serial, uint64_t streamByteCount);
// The six calibration ratios in force when the file was created.
InfoBlock CalibrationBlock(const CalRatios& ratios);

// How a marked packet is saved; a packet that is marker B is saved as B even
// when it also carries marker A or a list marker.
enum class TrailerMarkKind : uint8_t {
    kList = kInfoListMarker,
    kMarkerA = kInfoMarkerA,
    kMarkerB = kInfoMarkerB,
};
std::optional<TrailerMarkKind> TrailerMarkKindOf(bool isMarkerB, bool isMarkerA, bool listMarked);

struct TrailerMark {
    TrailerMarkKind kind = TrailerMarkKind::kList;
    uint64_t relTimeUs = 0;
};

// Graph markers as the graph holds them: display times (relTimeUs - timeOrigin).
struct GraphMarkers {
    int64_t markerO = 0;
    int64_t markerX = 0;
};

// The trailer saved with a file's markers: time origin, clear, the marked
// packets in packet order and, with a graph view, its markers O and X moved to
// the relTimeUs scale. Splits into as many blocks as needed.
std::vector<InfoBlock> TrailerBlocks(int64_t timeOrigin, std::span<const TrailerMark> marks,
                                     const std::optional<GraphMarkers>& graph);

}  // namespace kovaro
