#pragma once
// How the analyzer is recognised on the bus. The installer's udev rule grants
// access to exactly this vendor and product id, so both read them from here.
#include <cstdint>

namespace kovaro {

inline constexpr uint16_t kAnalyzerVendorId = 0x1209;
inline constexpr uint16_t kAnalyzerProductId = 0x4B56;
// The same ids as udev spells them (four lower-case hex digits).
inline constexpr char kAnalyzerVendorIdText[] = "1209";
inline constexpr char kAnalyzerProductIdText[] = "4b56";

inline constexpr int kAnalyzerInterface = 0;
inline constexpr uint8_t kStreamEndpoint = 0x81;   // bulk IN: the analyzer's stream
inline constexpr uint8_t kCommandEndpoint = 0x01;  // bulk OUT: 64-byte command packets

// String descriptor indices of the identification.
inline constexpr uint8_t kFirmwareStringIndex = 3;
inline constexpr uint8_t kSerialStringIndex = 6;

}  // namespace kovaro
