#include "capture/sequence_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pd/message_header.h"
#include "pd/message_types.h"

namespace kovaro {

// Found by gtest next to PacketStats. Only the counters that are not zero,
// so that a failed comparison reads well.
void PrintTo(const PacketStats& stats, std::ostream* out)
{
    const std::pair<const char*, int32_t> scalars[] = {
        {"total", stats.total}, {"onCc1", stats.onCc1}, {"onCc2", stats.onCc2},
        {"noPreamble", stats.noPreamble}, {"crcBad", stats.crcBad}, {"noEop", stats.noEop},
        {"uiOutOfRange", stats.uiOutOfRange}, {"sop", stats.sop}, {"sopPrime", stats.sopPrime},
        {"sopDoublePrime", stats.sopDoublePrime}, {"hardReset", stats.hardReset},
        {"cableReset", stats.cableReset}, {"sopPrimeDebug", stats.sopPrimeDebug},
        {"sopDoublePrimeDebug", stats.sopDoublePrimeDebug}, {"otherOrderedSet", stats.otherOrderedSet},
        {"sopFromSource", stats.sopFromSource}, {"sopFromSink", stats.sopFromSink},
        {"sopFromDfp", stats.sopFromDfp}, {"sopFromUfp", stats.sopFromUfp},
    };
    for (const auto& [name, value] : scalars) {
        if (value != 0)
            *out << name << "=" << value << " ";
    }
    const std::pair<const char*, const std::array<int32_t, 32>*> tables[] = {
        {"control", &stats.controlByType}, {"data", &stats.dataByType}, {"extended", &stats.extendedByType}};
    for (const auto& [name, table] : tables) {
        for (size_t type = 0; type < table->size(); ++type) {
            if ((*table)[type] != 0)
                *out << name << "[" << type << "]=" << (*table)[type] << " ";
        }
    }
}

namespace {

constexpr uint16_t kRev20 = kRevision20 << kHeaderRevisionShift;
constexpr uint16_t kRev30 = kRevision30 << kHeaderRevisionShift;
constexpr uint16_t kSrc = kHeaderPowerRole;
constexpr uint16_t kDfp = kHeaderDataRole;
constexpr uint16_t kPlug = kHeaderCablePlug;

constexpr uint16_t Header(unsigned type, unsigned objects, uint16_t flags, uint16_t revision = kRev30)
{
    return uint16_t(revision | flags | objects << kHeaderObjectCountShift | type);
}

// A message as symbol decoding leaves it: header, body, a good CRC.
CCCPacket Message(uint32_t orderedSet, uint16_t header, const std::vector<uint8_t>& body = {})
{
    CCCPacket packet;
    packet.orderedSet = orderedSet;
    packet.preambleFound = true;
    packet.eopFound = true;
    packet.avgUiUs = 3.33f;
    packet.bytesValid = true;
    packet.crcGood = true;
    packet.msgBytes[0] = uint8_t(header);
    packet.msgBytes[1] = uint8_t(header >> 8);
    std::copy(body.begin(), body.end(), packet.msgBytes.begin() + kDataObjectOffset);
    packet.msgByteCount = int32_t(kDataObjectOffset + body.size());
    return packet;
}

CCCPacket Control(unsigned type, uint16_t roles) { return Message(kOsSop, Header(type, 0, roles)); }

CCCPacket Data(unsigned type, uint16_t roles, uint16_t revision = kRev30)
{
    return Message(kOsSop, Header(type, 1, roles, revision), std::vector<uint8_t>(kDataObjectSize));
}

constexpr uint16_t ExtHeader(unsigned dataSize, unsigned chunk, bool chunked = true, bool request = false)
{
    return uint16_t(dataSize | chunk << kExtHeaderChunkNumberShift | (chunked ? kExtHeaderChunked : 0) |
                    (request ? kExtHeaderRequestChunk : 0));
}

// An extended message with `objects` data objects; the data after the
// extended header is `data`, zero-padded to fill the objects.
CCCPacket Extended(uint16_t extHeader, unsigned objects, const std::vector<uint8_t>& data = {},
                   uint16_t roles = kSrc | kDfp)
{
    std::vector<uint8_t> body = {uint8_t(extHeader), uint8_t(extHeader >> 8)};
    body.insert(body.end(), data.begin(), data.end());
    body.resize(std::max<size_t>(body.size(), objects * kDataObjectSize));
    return Message(kOsSop, Header(kExtManufacturerInfo, objects, roles | kHeaderExtended), body);
}

CCCPacket Chunk(unsigned dataSize, unsigned chunk, unsigned objects = 7)
{
    return Extended(ExtHeader(dataSize, chunk), objects);
}

CCCPacket OnOrderedSet(CCCPacket packet, uint32_t orderedSet)
{
    packet.orderedSet = orderedSet;
    return packet;
}

CCCPacket AsRevision20(CCCPacket packet)
{
    constexpr uint16_t kRevisionBits = kHeaderRevisionMask << kHeaderRevisionShift;
    packet.msgBytes[0] = uint8_t((packet.msgBytes[0] & ~kRevisionBits) | kRev20);
    return packet;
}

// The store's side of the tracker: packets live at stable addresses and are
// tracked and counted as they arrive.
struct Capture {
    CCCPacket& Add(CCCPacket packet)
    {
        packets.push_back(std::move(packet));
        tracker.Track(packets.back());
        tracker.Count(packets.back());
        return packets.back();
    }
    std::deque<CCCPacket> packets;
    SequenceTracker tracker;
};

struct SideStep {
    CCCPacket packet;
    uint32_t side;
};

struct SideSequence {
    const char* name;
    std::vector<SideStep> steps;
};

TEST(SequenceTracker, SenderSides)
{
    const SideSequence sequences[] = {
        {"capture starts with the source",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1}, {Control(kCtrlGoodCrc, 0), 2},
          {Data(kDataRequest, 0), 2}, {Control(kCtrlAccept, kSrc | kDfp), 1},
          {Control(kCtrlPsRdy, kSrc | kDfp), 1}}},
        {"capture starts with the sink",
         {{Control(kCtrlGoodCrc, 0), 2}, {Data(kDataSourceCapabilities, kSrc | kDfp), 1}}},
        {"full PR_Swap started by the sink",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Control(kCtrlPrSwap, 0), 2},
          {Control(kCtrlGoodCrc, kSrc | kDfp), 1},
          {Control(kCtrlAccept, kSrc | kDfp), 1},
          {Control(kCtrlGoodCrc, 0), 2},
          {Control(kCtrlPsRdy, kDfp), 1},  // old source, now sink: snkSide becomes 1
          {Control(kCtrlGoodCrc, kSrc), 2},
          {Control(kCtrlPsRdy, kSrc), 2},  // new source: srcSide becomes 2, swap over
          {Control(kCtrlGoodCrc, kDfp), 1},
          {Data(kDataSourceCapabilities, kSrc), 2},
          {Control(kCtrlGoodCrc, kDfp), 1},
          {Data(kDataRequest, kDfp), 1},
          {Control(kCtrlPsRdy, kSrc), 2},  // after the swap a PS_RDY swaps nothing
          {Data(kDataSourceCapabilities, kSrc), 2}}},
        {"full PR_Swap started by the source",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Control(kCtrlPrSwap, kSrc | kDfp), 1},
          {Control(kCtrlAccept, 0), 2},
          {Control(kCtrlPsRdy, kDfp), 1},
          {Control(kCtrlPsRdy, kSrc), 2},
          {Control(kCtrlPsRdy, kSrc), 2},
          {Control(kCtrlGoodCrc, kDfp), 1}}},
        {"PR_Swap rejected",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Control(kCtrlPrSwap, 0), 2},
          {Control(kCtrlReject, kSrc | kDfp), 1},
          {Control(kCtrlPsRdy, kDfp), 2},  // no swap any more: read by the power role
          {Data(kDataSourceCapabilities, kSrc), 1}}},
        {"PR_Swap answered by Wait",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Control(kCtrlPrSwap, kSrc | kDfp), 1},
          {Control(kCtrlWait, 0), 2},
          {Control(kCtrlPsRdy, kSrc), 1},
          {Control(kCtrlGoodCrc, 0), 2}}},
        {"PS_RDY before Accept changes nothing",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Control(kCtrlPrSwap, kSrc | kDfp), 1},
          {Control(kCtrlPsRdy, 0), 2},
          {Control(kCtrlPsRdy, kSrc | kDfp), 1},
          {Control(kCtrlReject, 0), 2},
          {Data(kDataSourceCapabilities, kSrc), 1}}},
        {"cable plug",
         {{Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, kPlug)), 3},
          {Message(kOsSopDoublePrime, Header(kCtrlGoodCrc, 0, kPlug)), 3}}},
        {"SOP' before the data roles are known goes to the source",
         {{Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, 0)), 1},
          {Data(kDataSourceCapabilities, kSrc), 1},
          {Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, 0)), 0}}},
        {"SOP' and SOP'' from a source that is DFP",
         {{Data(kDataSourceCapabilities, kSrc | kDfp), 1},
          {Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, 0)), 1},
          {Message(kOsSopDoublePrime, Header(kCtrlGoodCrc, 0, 0)), 1}}},
        {"SOP'' while the sink is DFP",
         {{Control(kCtrlGoodCrc, kDfp), 2}, {Message(kOsSopDoublePrime, Header(kCtrlGoodCrc, 0, 0)), 0}}},
        {"ordered sets without a sender",
         {{Message(kOsSopPrimeDebug, Header(kCtrlGoodCrc, 0, kPlug)), 0},
          {Message(kOsSopDoublePrimeDebug, Header(kCtrlGoodCrc, 0, kSrc)), 0},
          {Message(kOsHardReset, 0), 0}, {Message(kOsCableReset, 0), 0},
          {Message(kOsUnknown, Header(kCtrlGoodCrc, 0, kSrc)), 0},
          {Message(kOsTooShort, 0), 0}}},
    };
    for (const SideSequence& sequence : sequences) {
        Capture capture;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const CCCPacket& packet = capture.Add(sequence.steps[i].packet);
            EXPECT_EQ(packet.senderSide, sequence.steps[i].side) << sequence.name << ", step " << i;
        }
    }
}

TEST(SequenceTracker, RequestAfterSwapLinksTheNewSourceCapabilities)
{
    Capture capture;
    capture.Add(Data(kDataSourceCapabilities, kSrc | kDfp));
    for (const CCCPacket& p : {Control(kCtrlPrSwap, 0), Control(kCtrlAccept, kSrc | kDfp),
                               Control(kCtrlPsRdy, kDfp), Control(kCtrlPsRdy, kSrc)})
        capture.Add(p);
    const CCCPacket& caps = capture.Add(Data(kDataSourceCapabilities, kSrc));
    EXPECT_EQ(capture.Add(Data(kDataRequest, kDfp)).requestedCaps, &caps);
}

TEST(SequenceTracker, SwapWhoseSecondPsRdyIsLostKeepsTheRolesApart)
{
    Capture capture;
    capture.Add(Data(kDataSourceCapabilities, kSrc | kDfp));
    CCCPacket damaged;  // what is left of the new source's PS_RDY
    damaged.orderedSet = kOsTooShort;
    for (const CCCPacket& p : {Control(kCtrlPrSwap, 0), Control(kCtrlAccept, kSrc | kDfp),
                               Control(kCtrlPsRdy, kDfp), damaged})
        capture.Add(p);
    const CCCPacket& caps = capture.Add(Data(kDataSourceCapabilities, kSrc));
    EXPECT_EQ(caps.senderSide, 2u);
    const CCCPacket& request = capture.Add(Data(kDataRequest, kDfp));
    EXPECT_EQ(request.senderSide, 1u);
    EXPECT_EQ(request.requestedCaps, &caps);
}

TEST(SequenceTracker, RequestLinksTheLatestSourceCapabilitiesOfTheSource)
{
    Capture capture;
    EXPECT_EQ(capture.Add(Data(kDataRequest, 0)).requestedCaps, nullptr);
    const CCCPacket& first = capture.Add(Data(kDataSourceCapabilities, kSrc | kDfp));
    EXPECT_EQ(capture.Add(Data(kDataRequest, 0)).requestedCaps, &first);

    // Neither capabilities from the sink's side nor the extended kind replace it.
    capture.Add(Data(kDataSourceCapabilities, 0));
    capture.Add(Extended(ExtHeader(5, 0, false), 2, {}, kSrc));
    EXPECT_EQ(capture.Add(Data(kDataRequest, 0)).requestedCaps, &first);
    // A Request from the source's side is not answering anything.
    EXPECT_EQ(capture.Add(Data(kDataRequest, kSrc)).requestedCaps, nullptr);

    // Revision 2.0 headers ignore the fifth type bit: 0x11 is Source_Capabilities.
    const CCCPacket& second = capture.Add(Data(0x11, kSrc, kRev20));
    EXPECT_EQ(capture.Add(Data(0x12, 0, kRev20)).requestedCaps, &second);

    capture.tracker.Forget(first);
    EXPECT_EQ(capture.Add(Data(kDataRequest, 0)).requestedCaps, &second);
    capture.tracker.Forget(second);
    EXPECT_EQ(capture.Add(Data(kDataRequest, 0)).requestedCaps, nullptr);
}

TEST(SequenceTracker, ChunkedMessageSharesOneBuffer)
{
    std::vector<uint8_t> message(100);
    std::iota(message.begin(), message.end(), uint8_t(1));
    const auto slice = [&](size_t from) {
        const size_t to = std::min(from + 26, message.size());
        return std::vector<uint8_t>(message.begin() + long(from), message.begin() + long(to));
    };

    Capture capture;
    std::vector<CCCPacket*> chunks;
    for (unsigned n = 0; n < 4; ++n) {
        chunks.push_back(&capture.Add(Extended(ExtHeader(100, n), 7, slice(n * 26))));
        capture.Add(Control(kCtrlGoodCrc, 0));
        if (n < 3)  // the receiver asks for the next chunk
            capture.Add(Extended(ExtHeader(0, n + 1, true, true), 1, {}, 0));
    }

    const int32_t lengths[] = {26, 26, 26, 22};
    for (unsigned n = 0; n < 4; ++n) {
        const CCCPacket& chunk = *chunks[n];
        EXPECT_EQ(chunk.extBuffer, chunks[0]->extBuffer) << n;
        EXPECT_EQ(chunk.extOwnsBuffer, n == 0) << n;
        EXPECT_EQ(chunk.extTotalSize, 100u) << n;
        EXPECT_EQ(chunk.extChunkOffset, n * 26) << n;
        EXPECT_EQ(chunk.extChunkLength, lengths[n]) << n;
    }
    ASSERT_NE(chunks[0]->extBuffer, nullptr);
    EXPECT_EQ(*chunks[0]->extBuffer, message);

    // Complete: a repeated last chunk finds nothing pending.
    EXPECT_EQ(capture.Add(Extended(ExtHeader(100, 3), 7, slice(78))).extBuffer, nullptr);

    // The later chunks keep the data when the one that started it is deleted.
    const CCCPacket& last = *chunks[3];
    ASSERT_NE(last.extBuffer, nullptr);
    capture.tracker.Forget(capture.packets.front());
    capture.packets.pop_front();
    EXPECT_EQ(*last.extBuffer, message);
}

struct ChunkStep {
    CCCPacket packet;
    bool hasBuffer;
    bool owns = false;
    uint32_t offset = 0;
    int32_t length = 0;
    uint32_t total = 0;
};

struct ChunkSequence {
    const char* name;
    std::vector<ChunkStep> steps;
};

TEST(SequenceTracker, Reassembly)
{
    const ChunkStep first = {Chunk(100, 0), true, true, 0, 26, 100};
    const ChunkStep ignored = {Chunk(100, 1), false};
    const ChunkSequence sequences[] = {
        {"chunk 2 with nothing pending", {{Chunk(100, 2), false}, first}},
        {"Soft_Reset", {first, {Control(kCtrlSoftReset, 0), false}, ignored, {Chunk(100, 2), false}}},
        {"Soft_Reset on SOP'", {first, {Message(kOsSopPrime, Header(kCtrlSoftReset, 0, 0)), false}, ignored}},
        {"Hard Reset", {first, {Message(kOsHardReset, 0), false}, ignored}},
        {"Cable Reset", {first, {Message(kOsCableReset, 0), false}, ignored}},
        {"a skipped chunk abandons the message", {first, {Chunk(100, 2), false}, ignored}},
        {"another Data Size starts anew",
         {first, {Chunk(60, 0), true, true, 0, 26, 60}, {Chunk(60, 1), true, false, 26, 26, 60}}},
        {"Data Size above 260", {first, {Chunk(261, 1), false}, ignored, {Chunk(261, 0), false}}},
        {"Data Size 260", {{Chunk(260, 0), true, true, 0, 26, 260}, {Chunk(260, 1), true, false, 26, 26, 260}}},
        {"Data Size 26 is one chunk", {{Chunk(26, 0), true, true, 0, 26, 26}, {Chunk(26, 1), false}}},
        {"chunked below 26 describes itself",
         {first, {Extended(ExtHeader(25, 0), 7), true, false, 0, 25, 25}, ignored}},
        {"unchunked describes itself",
         {first, {Extended(ExtHeader(5, 0, false), 2), true, false, 0, 5, 5}, ignored}},
        {"unchunked without data", {first, {Extended(ExtHeader(0, 0, false), 1), false}, ignored}},
        {"a chunk request keeps the message", {first, {Extended(ExtHeader(100, 1, true, true), 1), false},
                                               {Chunk(100, 1), true, false, 26, 26, 100}}},
        {"revision 2.0 ignores the extended bit",
         {first, {AsRevision20(Chunk(100, 1)), false}, {Chunk(100, 1), true, false, 26, 26, 100}}},
        {"other ordered sets are not reassembled", {{OnOrderedSet(Chunk(100, 0), kOsUnknown), false}}},
        {"SOP''_Debug is", {{OnOrderedSet(Chunk(100, 0), kOsSopDoublePrimeDebug), true, true, 0, 26, 100}}},
        {"one data object makes two-byte chunks",
         {{Chunk(100, 0, 1), true, true, 0, 2, 100}, {Chunk(100, 1, 1), true, false, 2, 2, 100}}},
        {"no data objects: nothing to copy, the message is dropped",
         {{Chunk(100, 0, 0), false}, first, {Chunk(100, 1, 0), false}, ignored}},
    };
    for (const ChunkSequence& sequence : sequences) {
        Capture capture;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const ChunkStep& step = sequence.steps[i];
            const CCCPacket& packet = capture.Add(step.packet);
            const std::string where = std::string(sequence.name) + ", step " + std::to_string(i);
            ASSERT_EQ(packet.extBuffer != nullptr, step.hasBuffer) << where;
            if (!step.hasBuffer)
                continue;
            EXPECT_EQ(packet.extOwnsBuffer, step.owns) << where;
            EXPECT_EQ(packet.extChunkOffset, step.offset) << where;
            EXPECT_EQ(packet.extChunkLength, step.length) << where;
            EXPECT_EQ(packet.extTotalSize, step.total) << where;
            EXPECT_EQ(packet.extBuffer->size(), step.total) << where;
        }
    }
}

TEST(SequenceTracker, StopsAfterTheTenthChunk)
{
    // Two data objects carry 6 bytes, so ten chunks hold only 60 of 100.
    Capture capture;
    for (unsigned n = 0; n < 10; ++n) {
        const CCCPacket& chunk = capture.Add(Chunk(100, n, 2));
        ASSERT_NE(chunk.extBuffer, nullptr) << n;
        EXPECT_EQ(chunk.extChunkOffset, n * 6) << n;
        EXPECT_EQ(chunk.extChunkLength, 6) << n;
    }
    EXPECT_EQ(capture.Add(Chunk(100, 10, 2)).extBuffer, nullptr);
    EXPECT_EQ(capture.Add(Chunk(100, 0, 2)).extChunkOffset, 0u);
}

TEST(SequenceTracker, CopiesOnlyTheCountedBytes)
{
    struct Case {
        uint16_t extHeader;
        int32_t msgByteCount;
        size_t copied;  // bytes after the extended header taken from the packet
        int32_t length;
    };
    const Case cases[] = {
        {ExtHeader(100, 0), 30, 26, 26},   // a whole chunk
        {ExtHeader(100, 0), 10, 6, 26},    // cut short
        {ExtHeader(100, 0), 3, 0, 26},     // not even the extended header
        {ExtHeader(100, 0), -7, 0, 26},
        {ExtHeader(20, 0, false), 8, 4, 20},
        {ExtHeader(511, 0, false), 300, 264, 511},  // beyond the byte area
        {ExtHeader(511, 0, false), kMaxMsgBytes, 264, 511},
    };
    for (const Case& c : cases) {
        CCCPacket packet = Extended(c.extHeader, 7);
        for (size_t i = kExtendedDataOffset; i < packet.msgBytes.size(); ++i)
            packet.msgBytes[i] = uint8_t(0x80 | i);
        packet.msgByteCount = c.msgByteCount;

        Capture capture;
        const CCCPacket& tracked = capture.Add(packet);
        const std::string where = std::to_string(c.extHeader) + "/" + std::to_string(c.msgByteCount);
        ASSERT_NE(tracked.extBuffer, nullptr) << where;
        const std::vector<uint8_t>& buffer = *tracked.extBuffer;
        EXPECT_EQ(tracked.extChunkLength, c.length) << where;
        ASSERT_EQ(buffer.size(), ExtHeaderDataSize(c.extHeader)) << where;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const uint8_t expected = i < c.copied ? uint8_t(0x80 | (i + kExtendedDataOffset)) : 0;
            ASSERT_EQ(buffer[i], expected) << where << ", byte " << i;
        }
    }
}

TEST(SequenceTracker, ShortChunkKeepsItsPlace)
{
    Capture capture;
    CCCPacket cut = Chunk(100, 0);
    cut.msgByteCount = 10;
    capture.Add(cut);
    const CCCPacket& next = capture.Add(Extended(ExtHeader(100, 1), 7, std::vector<uint8_t>(26, 0x55)));
    EXPECT_EQ(next.extChunkOffset, 26u);
    EXPECT_EQ((*next.extBuffer)[26], 0x55);
}

struct CountCase {
    const char* name;
    CCCPacket packet;
    std::function<void(PacketStats&)> expect;  // beyond total
};

CCCPacket WithCrcBad(CCCPacket packet)
{
    packet.crcGood = false;
    return packet;
}

TEST(SequenceTracker, Counts)
{
    const auto changed = [](CCCPacket packet, auto change) {
        change(packet);
        return packet;
    };
    const CountCase cases[] = {
        {"GoodCRC from a DFP source", Control(kCtrlGoodCrc, kSrc | kDfp),
         [](PacketStats& s) { s.onCc1 = s.sop = s.sopFromSource = s.sopFromDfp = s.controlByType[1] = 1; }},
        {"Request from a UFP sink on CC2", changed(Data(kDataRequest, 0), [](CCCPacket& p) { p.channel = 1; }),
         [](PacketStats& s) { s.onCc2 = s.sop = s.sopFromSink = s.sopFromUfp = s.dataByType[2] = 1; }},
        {"extended, five type bits", Extended(ExtHeader(5, 0, false), 2),
         [](PacketStats& s) { s.onCc1 = s.sop = s.sopFromSource = s.sopFromDfp = s.extendedByType[7] = 1; }},
        {"revision 2.0: four type bits, no extended bit",
         Message(kOsSop, Header(0x1D, 0, kHeaderExtended, kRev20)),
         [](PacketStats& s) { s.onCc1 = s.sop = s.sopFromSink = s.sopFromUfp = s.controlByType[13] = 1; }},
        {"bad CRC", WithCrcBad(Control(kCtrlGoodCrc, kSrc)),
         [](PacketStats& s) { s.onCc1 = s.crcBad = s.sop = s.sopFromSource = s.sopFromUfp = 1; }},
        {"SOP' from the cable", Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, kPlug | kDfp)),
         [](PacketStats& s) { s.onCc1 = s.sopPrime = s.controlByType[1] = 1; }},
        {"SOP'' with a bad CRC", WithCrcBad(Message(kOsSopDoublePrime, Header(kCtrlGoodCrc, 0, 0))),
         [](PacketStats& s) { s.onCc1 = s.crcBad = s.sopDoublePrime = 1; }},
        {"SOP'_Debug", Message(kOsSopPrimeDebug, Header(kDataVendorDefined, 1, 0), std::vector<uint8_t>(4)),
         [](PacketStats& s) { s.onCc1 = s.sopPrimeDebug = s.dataByType[15] = 1; }},
        {"SOP''_Debug with a bad CRC", WithCrcBad(Message(kOsSopDoublePrimeDebug, 0)),
         [](PacketStats& s) { s.onCc1 = s.crcBad = s.sopDoublePrimeDebug = 1; }},
        {"Hard Reset", WithCrcBad(Message(kOsHardReset, 0)), [](PacketStats& s) { s.onCc1 = s.hardReset = 1; }},
        {"Cable Reset", WithCrcBad(Message(kOsCableReset, 0)), [](PacketStats& s) { s.onCc1 = s.cableReset = 1; }},
        {"unrecognised", WithCrcBad(Message(kOsUnknown, Header(kCtrlGoodCrc, 0, kSrc | kDfp))),
         [](PacketStats& s) { s.onCc1 = s.otherOrderedSet = 1; }},
        {"too short", WithCrcBad(Message(kOsTooShort, 0)),
         [](PacketStats& s) { s.onCc1 = s.otherOrderedSet = 1; }},
        {"no preamble, no EOP, no unit interval",
         changed(WithCrcBad(Message(kOsNone, 0)),
                 [](CCCPacket& p) { p.preambleFound = p.eopFound = false, p.avgUiUs = 0.0f; }),
         [](PacketStats& s) { s.onCc1 = s.noPreamble = s.noEop = s.uiOutOfRange = s.otherOrderedSet = 1; }},
    };
    for (const CountCase& c : cases) {
        SequenceTracker tracker;
        tracker.Count(c.packet);
        PacketStats expected;
        expected.total = 1;
        c.expect(expected);
        EXPECT_EQ(tracker.Stats(), expected) << c.name;
    }
}

TEST(SequenceTracker, UnitIntervalRange)
{
    struct Case {
        float ui;
        bool outOfRange;
    };
    const Case cases[] = {{0.0f, true},  {3.02f, true}, {3.03f, false}, {3.33f, false},
                          {3.7f, false}, {3.71f, true}, {-1.0f, true}};
    for (const Case& c : cases) {
        CCCPacket packet = Control(kCtrlGoodCrc, 0);
        packet.avgUiUs = c.ui;
        SequenceTracker tracker;
        tracker.Count(packet);
        EXPECT_EQ(tracker.Stats().uiOutOfRange, c.outOfRange ? 1 : 0) << c.ui;
    }
}

TEST(SequenceTracker, CountersAddUp)
{
    SequenceTracker tracker;
    for (int i = 0; i < 3; ++i)
        tracker.Count(Control(kCtrlGoodCrc, 0));
    tracker.Count(Data(kDataSourceCapabilities, kSrc));
    EXPECT_EQ(tracker.Stats().total, 4);
    EXPECT_EQ(tracker.Stats().sop, 4);
    EXPECT_EQ(tracker.Stats().controlByType[kCtrlGoodCrc], 3);
    EXPECT_EQ(tracker.Stats().dataByType[kDataSourceCapabilities], 1);
}

TEST(SequenceTracker, ResetStartsOver)
{
    Capture capture;
    capture.Add(Data(kDataSourceCapabilities, kSrc | kDfp));
    for (const CCCPacket& p : {Control(kCtrlPrSwap, 0), Control(kCtrlAccept, kSrc | kDfp),
                               Control(kCtrlPsRdy, kDfp), Control(kCtrlPsRdy, kSrc)})
        capture.Add(p);
    capture.Add(Data(kDataSourceCapabilities, kSrc));
    capture.Add(Chunk(100, 0));

    capture.tracker.Reset();
    EXPECT_EQ(capture.tracker.Stats(), PacketStats{});
    const CCCPacket& request = capture.Add(Data(kDataRequest, kDfp));
    EXPECT_EQ(request.senderSide, 2u);
    EXPECT_EQ(request.requestedCaps, nullptr);
    EXPECT_EQ(capture.Add(Data(kDataSourceCapabilities, kSrc)).senderSide, 1u);
    // The data roles are learnt again: now the sink is DFP.
    EXPECT_EQ(capture.Add(Message(kOsSopPrime, Header(kCtrlGoodCrc, 0, 0))).senderSide, 0u);
    EXPECT_EQ(capture.Add(Chunk(100, 1)).extBuffer, nullptr);
}

}  // namespace
}  // namespace kovaro
