#pragma once
// From a packet's bits to its message bytes and CRC check.
#include "capture/cc_packet.h"

namespace kovaro {

// Pairs the data symbols after an SOP* ordered set into `msgBytes` up to the
// first EOP, splits off the trailing CRC-32 and checks it. Returns true for an
// SOP* message with a good CRC and for Hard Reset and Cable Reset.
// A run of data symbols that would need more than kMaxMsgBytes bytes is no PD
// message: assembly stops at the full buffer and the packet is not valid.
bool AssembleMessage(CCCPacket& packet);

// Runs DecodeSymbols, DetectOrderedSet and AssembleMessage on a packet whose
// bits have been extracted; returns whether it holds a valid message.
bool DecodeMessage(CCCPacket& packet);

// What DecodeMessage returned, from the decoded fields.
bool IsValidMessage(const CCCPacket& packet);

}  // namespace kovaro
