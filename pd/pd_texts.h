#pragma once
// The short texts of a packet's framing and header, as the views show them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/cc_packet.h"

namespace kovaro {

// "1.0", "2.0", "3.0" or "Rsv(3)" for SOP* packets; empty otherwise.
std::string RevisionText(const CCCPacket& packet);
// "SOP", "SOP'", "SOP''", "Hard Reset", "Cable Reset"; "Invalid" for the rest,
// the debug kinds included.
std::string OrderedSetText(const CCCPacket& packet);
// SOP only: "Source" or "Sink".
std::string PowerRoleText(const CCCPacket& packet);
// SOP only: "DFP" or "UFP".
std::string DataRoleText(const CCCPacket& packet);
// SOP' and SOP'' only: "Cable Plug" or "UFP or DFP".
std::string CablePlugText(const CCCPacket& packet);
// The K-codes' texts, "[SYNC-1]" .. "[EOP]"; empty for data nibbles and
// invalid symbols, which the symbol list shows as one hex digit and nothing.
std::string_view KCodeText(uint8_t code);
// A list of all columns builds the symbol list for every row, so it is
// written piece by piece rather than through a formatted print per symbol.
// Every decoded symbol in order, K-codes in brackets, data nibbles as one hex
// digit, invalid symbols left out.
std::string SymbolListText(const CCCPacket& packet);
// The same text in place of what `text` held: a search over many packets
// reuses one buffer.
void WriteSymbolListText(const CCCPacket& packet, std::string& text);
// SOP* packets: the received CRC as "%08Xh", with "(Bad)" appended when it
// does not match; "-" otherwise.
std::string CrcText(const CCCPacket& packet);
// The same text written to `out` (room for kCrcTextMax characters); returns
// its length.
inline constexpr size_t kCrcTextMax = 16;
size_t WriteCrcText(const CCCPacket& packet, char* out);

}  // namespace kovaro
