#pragma once
// The selection codes of the packet tree's nodes: a kind in the high bits and
// an index (data objects, in steps of 10000h) or a byte offset (lines of data)
// below. The field list reads the code to know which part of the packet to show.
#include <cstdint>

namespace kovaro {

inline constexpr uint32_t kSelectNone = 0;
inline constexpr uint32_t kSelectPacket = 0x01000000u;
inline constexpr uint32_t kSelectMessageHeader = 0x02000000u;
inline constexpr uint32_t kSelectDataObject = 0x04000000u;
inline constexpr uint32_t kSelectExtendedHeader = 0x08000000u;
inline constexpr uint32_t kSelectExtendedData = 0x10000000u;
inline constexpr uint32_t kSelectBlock = 0x20000000u;
inline constexpr uint32_t kSelectBlockDataObject = 0x24000000u;

inline constexpr uint32_t kSelectKindMask = 0xFF000000u;
inline constexpr uint32_t kSelectIndexStep = 0x10000u;
inline constexpr int kSelectIndexShift = 16;
inline constexpr uint32_t kSelectIndexMask = 0xFFu;
inline constexpr uint32_t kSelectOffsetMask = 0xFFFFu;

// Data object k (from 0) of the message or of the block.
constexpr uint32_t DataObjectCode(int k) { return kSelectDataObject + uint32_t(k) * kSelectIndexStep; }
constexpr uint32_t BlockDataObjectCode(int k) { return kSelectBlockDataObject + uint32_t(k) * kSelectIndexStep; }
constexpr uint32_t SelectionKind(uint32_t code) { return code & kSelectKindMask; }
constexpr int SelectionIndex(uint32_t code) { return int((code >> kSelectIndexShift) & kSelectIndexMask); }

}  // namespace kovaro
