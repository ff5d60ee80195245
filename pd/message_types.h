#pragma once
// Message classes and message type names.
#include <cstdint>
#include <string>

#include "capture/cc_packet.h"

namespace kovaro {

enum ControlMessageType : uint8_t {
    kCtrlGoodCrc = 1,
    kCtrlGotoMin = 2,
    kCtrlAccept = 3,
    kCtrlReject = 4,
    kCtrlPing = 5,
    kCtrlPsRdy = 6,
    kCtrlGetSourceCap = 7,
    kCtrlGetSinkCap = 8,
    kCtrlDrSwap = 9,
    kCtrlPrSwap = 10,
    kCtrlVconnSwap = 11,
    kCtrlWait = 12,
    kCtrlSoftReset = 13,
    kCtrlDataReset = 14,
    kCtrlDataResetComplete = 15,
    kCtrlNotSupported = 16,
    kCtrlGetSourceCapExtended = 17,
    kCtrlGetStatus = 18,
    kCtrlFrSwap = 19,
    kCtrlGetPpsStatus = 20,
    kCtrlGetCountryCodes = 21,
    kCtrlGetSinkCapExtended = 22,
    kCtrlGetSourceInfo = 23,
    kCtrlGetRevision = 24,
};

enum DataMessageType : uint8_t {
    kDataSourceCapabilities = 1,
    kDataRequest = 2,
    kDataBist = 3,
    kDataSinkCapabilities = 4,
    kDataBatteryStatus = 5,
    kDataAlert = 6,
    kDataGetCountryInfo = 7,
    kDataEnterUsb = 8,
    kDataEprRequest = 9,
    kDataEprMode = 10,
    kDataSourceInfo = 11,
    kDataRevision = 12,
    kDataVendorDefined = 15,
};

enum ExtendedMessageType : uint8_t {
    kExtSourceCapabilitiesExtended = 1,
    kExtStatus = 2,
    kExtGetBatteryCap = 3,
    kExtGetBatteryStatus = 4,
    kExtBatteryCapabilities = 5,
    kExtGetManufacturerInfo = 6,
    kExtManufacturerInfo = 7,
    kExtSecurityRequest = 8,
    kExtSecurityResponse = 9,
    kExtFirmwareUpdateRequest = 10,
    kExtFirmwareUpdateResponse = 11,
    kExtPpsStatus = 12,
    kExtCountryInfo = 13,
    kExtCountryCodes = 14,
    kExtSinkCapabilitiesExtended = 15,
    kExtExtendedControl = 16,
    kExtEprSourceCapabilities = 17,
    kExtEprSinkCapabilities = 18,
    kExtVendorDefinedExtended = 30,
};

// The classes below are false for every packet that does not start with an
// SOP* ordered set, except IsResetMessage, which also covers the resets.
bool IsSopMessage(const CCCPacket& packet);
bool IsExtendedMessage(const CCCPacket& packet);
bool IsDataMessage(const CCCPacket& packet);
bool IsControlMessage(const CCCPacket& packet);
// Hard Reset, Cable Reset or Soft_Reset.
bool IsResetMessage(const CCCPacket& packet);

std::string MessageTypeName(const CCCPacket& packet);

}  // namespace kovaro
