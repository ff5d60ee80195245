#pragma once
// The texts of one packet that the columns, the export, the graph and the
// status bar share: the time text, the description of a message, and the
// dumps of its data objects, bytes and bits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/cc_packet.h"

namespace kovaro {

// The one time format of the program: sign (a space when not negative), then
// hours, minutes, seconds, milliseconds and microseconds, leaving out the
// leading zero units.
std::string TimeText(int64_t microseconds);
// The same text written to `out` (room for kTimeTextMax characters) without
// a formatted print, for the searches that test millions of them; returns
// its length.
inline constexpr size_t kTimeTextMax = 48;
size_t WriteTimeText(int64_t microseconds, char* out);
// The longest piece of that text between two spaces, found without writing it.
size_t TimeTextLongestPiece(int64_t microseconds);
// The longest run of digits in it: the hours' digits, or three.
size_t TimeTextLongestDigits(int64_t microseconds);

// The packet's time as the views show it: relTimeUs minus the store's origin.
int64_t PacketDisplayTime(const CCCPacket& packet);
// The packet's duration from its edge timing, microseconds.
int64_t PacketLengthUs(const CCCPacket& packet);
// An average unit interval outside the 300 kbit/s tolerance. The limits are
// single-precision values, so 3.7 read back from a float is still in range.
bool AvgUiOutOfRange(float avgUiUs);

// The one-line summary of a valid SOP* message, by its class and type; empty
// for the messages without one.
std::string DescriptionText(const CCCPacket& packet);
// "[n]:%08Xh " per received data object; empty for an extended message.
std::string DataObjectsText(const CCCPacket& packet);
// The data bytes of an extended message (of this chunk when it is chunked),
// as far as the Data Size announces them and the packet holds them.
std::string ExtendedDataHex(const CCCPacket& packet);
// The counted message bytes in hex, separated by spaces; SOP* packets only.
std::string MessageBytesHex(const CCCPacket& packet);
// The counted message bytes as characters, "." for the unprintable; SOP*
// packets only.
std::string MessageBytesAscii(const CCCPacket& packet);
// The counted bytes that lie in msgBytes; a count from a damaged packet is
// never trusted past the buffer.
size_t CountedMessageBytes(const CCCPacket& packet);
// A message byte as the ASCII dump shows it: itself when printable in the C
// locale, else ".".
char AsciiDumpChar(uint8_t byte);
// The extracted bits as 0 and 1, then " (%dbits)".
std::string BitsText(const CCCPacket& packet);
// Why a packet that the plain reading would show as damaged has a message;
// empty for a packet that was not recovered. The packet tree and the list's
// tooltip say it in the same words.
std::string RecoveredText(const CCCPacket& packet);

}  // namespace kovaro
