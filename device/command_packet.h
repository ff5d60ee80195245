#pragma once
// The 64-byte command packets the analyzer accepts on its bulk OUT endpoint.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kovaro {

inline constexpr size_t kCommandPacketBytes = 64;
using CommandPacket = std::array<uint8_t, kCommandPacketBytes>;

// "KVCC" read as a 32-bit value with the first letter most significant.
inline constexpr uint32_t kCommandSignature = 0x4B564343;

enum CommandCode : uint32_t {
    kCommandSetTermination = 1,
    kCommandSetSamplingInterval = 6,
    kCommandEnterUpdateMode = 7,
};

enum CcLine : int { kCc1 = 0, kCc2 = 1 };

// Terminations the analyzer can present on a CC line.
enum TerminationCode : uint8_t {
    kTerminationNone = 0,
    kTerminationRa = 1,
    kTerminationRd = 2,
    kTerminationRpDefault = 3,
    kTerminationRp1A5 = 4,
    kTerminationRp3A0 = 5,
};

CommandPacket TerminationCommand(int line, uint8_t code);
// The analyzer counts the interval from 0, so 10 ms travels as 9; 0 stays 0.
CommandPacket SamplingIntervalCommand(uint32_t intervalMs);
CommandPacket UpdateModeCommand();

}  // namespace kovaro
