#pragma once
// PD message type names as scenarios spell them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kovaro::sim {

enum class MessageClass : uint8_t { kControl, kData, kExtended };

struct MessageKind {
    MessageClass cls;
    uint8_t code;
};

std::optional<MessageKind> FindMessageKind(std::string_view name);

// Message type codes the scenario compiler gives meaning to.
namespace msg {
inline constexpr uint8_t kGoodCrc = 1;
inline constexpr uint8_t kAccept = 3;
inline constexpr uint8_t kPsRdy = 6;
inline constexpr uint8_t kSoftReset = 13;
inline constexpr uint8_t kSourceCapabilities = 1;
inline constexpr uint8_t kRequest = 2;
inline constexpr uint8_t kEprRequest = 9;
inline constexpr uint8_t kEprSourceCapabilities = 17;
}  // namespace msg

}  // namespace kovaro::sim
