#pragma once
// Representative packets for the column tests, decoded from their line bits
// the way the capture store decodes them, with the capture fields a store
// fills (index, times, edges, supply snapshot) set by hand.
#include <cstdint>
#include <vector>

#include "capture/cc_packet.h"
#include "packet_builder.h"
#include "pd/message_decoder.h"

namespace kovaro::test {

// The bits of a message with its CRC, decoded.
inline CCCPacket Decoded(LineBits bits)
{
    CCCPacket packet = bits.Packet();
    DecodeMessage(packet);
    return packet;
}

// The capture fields every fixture shares; only the message differs.
inline CCCPacket WithCapture(CCCPacket packet, int32_t index, uint64_t relTimeUs)
{
    packet.index = index;
    packet.relTimeUs = relTimeUs;
    packet.channel = index % 2;
    packet.tickDivisor = 20;
    packet.widthSum = int32_t(packet.bitCount) * 8;
    packet.edgeCount = int32_t(packet.bitCount) * 3 / 2;
    packet.avgUiUs = 3.333f;
    packet.hasVbusInfo = true;
    packet.vbusMv = 5000;
    packet.vbusMa = 1500;
    packet.cc1Mv = 1700;
    packet.cc2Mv = 40;
    packet.cc1Ma = 12;
    packet.cc2Ma = -3;
    return packet;
}

// GoodCRC from a sink UFP, revision 2.0, MessageID 1.
inline CCCPacket GoodCrcPacket()
{
    return WithCapture(Decoded(LineBits().Set(kLineSop).WithCrc({0x41, 0x02}).Eop()), 3, 1234567);
}

// Source_Capabilities of a revision 3.0 source DFP: one Fixed 5 V 3 A PDO.
inline CCCPacket SourceCapsPacket()
{
    return WithCapture(Decoded(LineBits().Set(kLineSop).WithCrc({0xA1, 0x11, 0x2C, 0x91, 0x01, 0x26}).Eop()), 4,
                       61002003);
}

// Extended_Control (EPR_KeepAlive) of a revision 3.0 sink, chunked, one chunk.
inline CCCPacket ExtendedControlPacket()
{
    return WithCapture(
        Decoded(LineBits().Set(kLineSop).WithCrc({0x90, 0x96, 0x02, 0x80, 0x03, 0x00}).Eop()), 5,
        3723004005);
}

// Discover Identity request on SOP' from the DFP, revision 3.0, MessageID 2.
inline CCCPacket DiscoverIdentityPacket()
{
    return WithCapture(Decoded(LineBits().Set(kLineSopPrime).WithCrc({0x8F, 0x14, 0x01, 0xA0, 0x00, 0xFF}).Eop()), 6,
                       999);
}

// A Hard Reset: the ordered set and nothing else.
inline CCCPacket HardResetPacket()
{
    return WithCapture(Decoded(LineBits().Set(kLineHardReset)), 7, 5000000);
}

// The GoodCRC bytes with a damaged CRC.
inline CCCPacket BadCrcPacket()
{
    return WithCapture(Decoded(LineBits().Set(kLineSop).Bytes({0x41, 0x02, 0x21, 0x43, 0x65, 0x87}).Eop()), 8,
                       5000100);
}

// A burst without a preamble: a few stray bits and no supply snapshot.
inline CCCPacket NoPreamblePacket()
{
    CCCPacket packet;
    packet.bits = {1, 0, 0, 1, 1};
    packet.bitCount = 5;
    packet = WithCapture(packet, 9, 5000200);
    packet.avgUiUs = 0.0f;
    packet.preambleLength = 0;
    packet.hasVbusInfo = false;
    packet.vbusMv = packet.cc1Mv = packet.cc2Mv = 0;
    packet.vbusMa = packet.cc1Ma = packet.cc2Ma = 0;
    return packet;
}

}  // namespace kovaro::test
