#pragma once
// What the analyzer's string descriptors say about it: the firmware version
// word and the twelve serial bytes written into every record file header.
#include <cstdint>
#include <string_view>

#include "capture/info_block.h"

namespace kovaro {

// Firmware older than 1.01 streams a format this program cannot read.
inline constexpr uint16_t kMinFirmwareVersion = 0x0101;

// "1.03" gives 0x0103: characters 0, 2 and 3 as digits in three nibble
// positions. A text shorter than four characters says nothing, so the
// previous word stays.
uint16_t FirmwareVersionFromText(std::string_view text, uint16_t previous);

// The first 24 characters as 12 hex pairs (upper-case digits only; anything
// else reads as 0, missing characters too), the first pair in the last byte.
SerialBytes SerialBytesFromText(std::string_view text);

}  // namespace kovaro
