// Every description reads only what was received: the first msgByteCount
// bytes of msgBytes and the first extTotalSize bytes of the reassembled
// block. Whatever lies behind them may not change a text.
#include <gtest/gtest.h>

#include <random>

#include "message_builder.h"
#include "pd/other_messages.h"
#include "pd/power_data_objects.h"
#include "pd/vdm_description.h"

namespace kovaro {
namespace {

using Describe = std::string (*)(const CCCPacket&);

const Describe kDescriptions[] = {
    [](const CCCPacket& p) { return CapabilitiesDescription(p, false); },
    [](const CCCPacket& p) { return CapabilitiesDescription(p, true); },
    [](const CCCPacket& p) { return RequestDescription(p, false); },
    [](const CCCPacket& p) { return RequestDescription(p, true); },
    [](const CCCPacket& p) { return EprCapabilitiesDescription(p, false); },
    [](const CCCPacket& p) { return EprCapabilitiesDescription(p, true); },
    VdmDescription,
    BistDescription,
    CountryDescription,
    EnterUsbDescription,
    EprModeDescription,
    SourceInfoDescription,
    RevisionDescription,
    ExtendedControlDescription,
    SourceRatingDescription,
    SinkRatingDescription,
};

// The packet with every byte from `counted` on replaced by `fill`.
CCCPacket Filled(const CCCPacket& packet, int counted, uint8_t fill)
{
    CCCPacket copy = packet;
    copy.msgByteCount = counted;
    for (int i = std::max(counted, 0); i < kMaxMsgBytes; ++i)
        copy.msgBytes[size_t(i)] = fill;
    return copy;
}

TEST(DescriptionBounds, BytesBehindTheCountChangeNoText)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    const uint32_t orderedSets[] = {kOsSop, kOsSopPrime, kOsSopDoublePrime, kOsSopPrimeDebug};
    const int counts[] = {-7, 0, 1, 2, 3, 4, 5, 6, 9, 10, 13, 14, 17, 18, 21, 22, 25, 26, 29, 30, 31, 268, 1000};

    // A linked Source_Capabilities whose unreceived objects may not count either.
    CCCPacket caps = test::DataMessage(0x0181, {0xC8DC213C, 0x5190012C, 0x9190012C, 0, 0, 0, 0});
    int described = 0;
    for (int round = 0; round < 400; ++round) {
        CCCPacket packet;
        for (uint8_t& b : packet.msgBytes)
            b = uint8_t(byte(random));
        packet.orderedSet = orderedSets[round % 4];
        packet.requestedCaps = round % 3 == 0 ? nullptr : &caps;
        caps.msgByteCount = 2 + 4 * (round % 8);
        for (int counted : counts) {
            const CCCPacket zeros = Filled(packet, counted, 0x00);
            const CCCPacket ones = Filled(packet, counted, 0xFF);
            for (size_t d = 0; d < std::size(kDescriptions); ++d) {
                const std::string text = kDescriptions[d](zeros);
                ASSERT_EQ(text, kDescriptions[d](ones)) << "description " << d << " count " << counted;
                described += !text.empty();
            }
        }
    }
    EXPECT_GT(described, 0);
}

TEST(DescriptionBounds, BlockBytesBehindTheTotalSizeChangeNoText)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint32_t total = 0; total <= 64; ++total) {
        std::vector<uint8_t> bytes(total);
        for (uint8_t& b : bytes)
            b = uint8_t(byte(random));
        std::vector<uint8_t> zeros = bytes, ones = bytes;
        zeros.resize(80, 0x00);
        ones.resize(80, 0xFF);
        CCCPacket a = test::ExtendedMessage(17, uint16_t(0x8000 | total), {});
        CCCPacket b = a;
        test::AttachBlock(a, SharedBytes::Make(zeros), total, 0, 26, true);
        test::AttachBlock(b, SharedBytes::Make(ones), total, 0, 26, true);
        for (size_t d = 0; d < std::size(kDescriptions); ++d)
            ASSERT_EQ(kDescriptions[d](a), kDescriptions[d](b)) << "description " << d << " size " << total;
    }
}

}  // namespace
}  // namespace kovaro
