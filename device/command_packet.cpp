#include "device/command_packet.h"

#include "capture/little_endian.h"

namespace kovaro {
namespace {

// Marks the sampling-interval parameter block as carrying an interval.
constexpr uint8_t kSamplingIntervalTag = 3;

CommandPacket Command(uint32_t code)
{
    CommandPacket packet{};
    WriteLe32(packet.data(), kCommandSignature);
    WriteLe32(packet.data() + 4, code);
    return packet;
}

}  // namespace

CommandPacket TerminationCommand(int line, uint8_t code)
{
    CommandPacket packet = Command(kCommandSetTermination);
    packet[8] = uint8_t(line);
    packet[9] = code;
    return packet;
}

CommandPacket SamplingIntervalCommand(uint32_t intervalMs)
{
    CommandPacket packet = Command(kCommandSetSamplingInterval);
    WriteLe32(packet.data() + 8, intervalMs == 0 ? 0 : intervalMs - 1);
    packet[12] = kSamplingIntervalTag;
    return packet;
}

CommandPacket UpdateModeCommand()
{
    return Command(kCommandEnterUpdateMode);
}

}  // namespace kovaro
