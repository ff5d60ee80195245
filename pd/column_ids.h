#pragma once
// The one numbering of the message list's columns. The list, its sorting, the
// find command, the display filter and the CSV export all name a column by
// this id, so it never changes meaning.
#include <cstdint>

namespace kovaro {

enum ColumnId : int {
    kColNumber = 0,
    kColIdleTime = 1,
    kColTimestamp = 2,
    kColPacketLength = 3,
    kColVbusVoltage = 4,
    kColVbusCurrent = 5,
    kColChannel = 6,
    kColOrderedSet = 7,
    kColPowerRole = 8,
    kColDataRole = 9,
    kColCablePlug = 10,
    kColMessageType = 11,
    kColMessageId = 12,
    kColRevision = 13,
    kColObjectCount = 14,
    kColExtended = 15,
    kColExtHeader = 16,
    kColExtChunked = 17,
    kColExtChunkNumber = 18,
    kColExtRequestChunk = 19,
    kColExtDataSize = 20,
    kColDescription = 21,
    kColMessageSize = 22,
    kColHeader = 23,
    kColDataObjects = 24,
    kColPayload = 25,
    kColCrc = 26,
    kColEdges = 27,
    kColCc1Voltage = 28,
    kColCc1Current = 29,
    kColCc2Voltage = 30,
    kColCc2Current = 31,
    kColBmc = 32,
    kColPreambleLength = 33,
    kColAverageUi = 34,
    kColMessageBytesHex = 35,
    kColMessageBytesAscii = 36,
    kColVbusWattage = 37,
};

inline constexpr int kColumnCount = 38;

constexpr bool IsColumnId(int id) { return id >= 0 && id < kColumnCount; }

}  // namespace kovaro
