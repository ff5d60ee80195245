#include "capture/cc_packet.h"

#include <utility>

namespace kovaro {

void CCCPacket::ResetDecoded()
{
    widthSum = 0;
    classCount = {};
    repairedCount = 0;
    recovered = false;
    bits.clear();
    bitCount = 0;
    preambleFound = false;
    preambleStart = -1;
    preambleLength = 0;
    firstDataBit = -1;
    avgUiUs = 0.0f;

    eopPos = -1;
    eopFound = false;
    orderedSet = kOsNone;

    msgBytes.clear();
    msgByteCount = 0;
    bytesValid = false;
    crcReceived = 0;
    crcGood = false;

    senderSide = 0;
    requestedCaps = nullptr;
    extOwnsBuffer = false;
    extBuffer.reset();
    extTotalSize = 0;
    extChunkOffset = 0;
    extChunkLength = 0;
}

void CCCPacket::Renew()
{
    PackedBits keptBits = std::move(bits);
    MessageBytes keptMessage = std::move(msgBytes);
    *this = CCCPacket();
    bits = std::move(keptBits);
    msgBytes = std::move(keptMessage);
    bits.clear();
    msgBytes.clear();
}

}  // namespace kovaro
