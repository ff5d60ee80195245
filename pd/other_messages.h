#pragma once
// Description texts of the remaining data messages with a summary (BIST,
// Get_Country_Info, Enter_USB, EPR_Mode, Source_Info, Revision) and of the
// extended messages Extended_Control and Source/Sink_Capabilities_Extended.
#include <string>

#include "capture/cc_packet.h"

namespace kovaro {

// Data messages; each gives an empty text for an extended packet.
std::string BistDescription(const CCCPacket& packet);
std::string CountryDescription(const CCCPacket& packet);
std::string EnterUsbDescription(const CCCPacket& packet);
std::string EprModeDescription(const CCCPacket& packet);
std::string SourceInfoDescription(const CCCPacket& packet);
std::string RevisionDescription(const CCCPacket& packet);

// Extended_Control: the type byte, when the Data Size is above 1.
std::string ExtendedControlDescription(const CCCPacket& packet);
// Source_Capabilities_Extended and Sink_Capabilities_Extended: the PDP
// ratings of the reassembled block, on the first chunk only.
std::string SourceRatingDescription(const CCCPacket& packet);
std::string SinkRatingDescription(const CCCPacket& packet);

}  // namespace kovaro
