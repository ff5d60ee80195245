#include <gtest/gtest.h>

#include "packet_builder.h"
#include "pd/message_header.h"

namespace kovaro {
namespace {

TEST(MessageHeader, Fields)
{
    struct Case {
        uint16_t header;
        unsigned type, revision, messageId, objectCount;
        bool dataRoleDfp, powerRoleSource, extended;
    };
    const Case cases[] = {
        {0x0000, 0, 0, 0, 0, false, false, false},
        {0x0041, 1, 1, 0, 0, false, false, false},     // GoodCRC, revision 2.0, sink
        {0x11A1, 1, 2, 0, 1, true, true, false},       // Source_Capabilities, revision 3.0
        {0x0E1F, 0xF, 0, 7, 0, false, false, false},   // revision 1.0: fifth type bit ignored
        {0x0E5F, 0xF, 1, 7, 0, false, false, false},   // revision 2.0: likewise
        {0x009F, 0x1F, 2, 0, 0, false, false, false},
        {0x70DF, 0x1F, 3, 0, 7, false, false, false},
        {0x8051, 1, 1, 0, 0, false, false, false},     // revision 2.0: extended bit ignored
        {0x9091, 17, 2, 0, 1, false, false, true},
        {0xF0C0, 0, 3, 0, 7, false, false, true},
        {0xFFFF, 0x1F, 3, 7, 7, true, true, true},
        {0x7F3F, 0xF, 0, 7, 7, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderMessageType(c.header), c.type) << std::hex << c.header;
        EXPECT_EQ(HeaderRevision(c.header), c.revision) << std::hex << c.header;
        EXPECT_EQ(HeaderMessageId(c.header), c.messageId) << std::hex << c.header;
        EXPECT_EQ(HeaderObjectCount(c.header), c.objectCount) << std::hex << c.header;
        EXPECT_EQ(HeaderDataRoleDfp(c.header), c.dataRoleDfp) << std::hex << c.header;
        EXPECT_EQ(HeaderPowerRoleSource(c.header), c.powerRoleSource) << std::hex << c.header;
        EXPECT_EQ(HeaderFromCablePlug(c.header), c.powerRoleSource) << std::hex << c.header;
        EXPECT_EQ(HeaderExtended(c.header), c.extended) << std::hex << c.header;
    }
}

TEST(MessageHeader, ReadFromTheBytesLittleEndian)
{
    CCCPacket packet = test::HeaderPacket(kOsSop, 0x5251);
    EXPECT_EQ(messageHeader(packet), 0x5251);
    EXPECT_EQ(MessageTypeCode(packet), 1);  // revision 2.0: 0x11 reads as 1
    packet.msgBytes[1] = 0x52 | 0x80;
    packet.msgBytes[0] = 0x91;              // revision 3.0
    EXPECT_EQ(MessageTypeCode(packet), 0x11);
}

TEST(DataObject, EachObjectAtItsPlace)
{
    CCCPacket packet;
    for (size_t i = 0; i < packet.msgBytes.size(); ++i)
        packet.msgBytes[i] = uint8_t(i);
    for (int n = 1; n <= kMaxDataObjects; ++n) {
        const uint32_t b = uint32_t(2 + 4 * (n - 1));
        EXPECT_EQ(dataObject(packet, n), b | (b + 1) << 8 | (b + 2) << 16 | (b + 3) << 24) << n;
    }
    for (int n : {-1, 0, 8, 1000})
        EXPECT_EQ(dataObject(packet, n), 0u) << n;
}

TEST(ExtendedHeader, Fields)
{
    struct Case { uint16_t ext; unsigned dataSize, chunkNumber; bool requestChunk, chunked; };
    const Case cases[] = {
        {0x0000, 0, 0, false, false},
        {0x8007, 7, 0, false, true},
        {0x8C00, 0, 1, true, true},
        {0x01FF, 0x1FF, 0, false, false},
        {0x0200, 0, 0, false, false},  // reserved bit
        {0x7800, 0, 15, false, false},
        {0xFFFF, 0x1FF, 15, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtHeaderDataSize(c.ext), c.dataSize) << std::hex << c.ext;
        EXPECT_EQ(ExtHeaderChunkNumber(c.ext), c.chunkNumber) << std::hex << c.ext;
        EXPECT_EQ(ExtHeaderRequestChunk(c.ext), c.requestChunk) << std::hex << c.ext;
        EXPECT_EQ(ExtHeaderChunked(c.ext), c.chunked) << std::hex << c.ext;
    }
    CCCPacket packet;
    packet.msgBytes[2] = 0x1A;
    packet.msgBytes[3] = 0x88;
    EXPECT_EQ(extendedHeader(packet), 0x881A);
}

}  // namespace
}  // namespace kovaro
