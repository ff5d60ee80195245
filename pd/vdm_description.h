#pragma once
// Description text of Vendor_Defined messages: the VDM header and a summary
// of the VDOs of Discover Identity, Discover SVIDs, Discover Modes and
// DisplayPort Attention.
#include <cstdint>
#include <string>

#include "capture/cc_packet.h"

namespace kovaro {

inline constexpr uint16_t kSvidStandard = 0xFF00;
inline constexpr uint16_t kSvidDisplayPort = 0xFF01;
inline constexpr uint16_t kSvidThunderbolt = 0x8087;

// "StdID", "DisplayPort", "TBT3", or the SVID as "%04Xh".
std::string SvidName(uint16_t svid);

// Empty for an extended packet; "No VDM Header." without data objects.
std::string VdmDescription(const CCCPacket& packet);

}  // namespace kovaro
