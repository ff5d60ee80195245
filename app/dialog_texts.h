#pragma once
// Texts the capture settings dialogs share.
#include <cstdint>
#include <string>

namespace kovaro {

// The framework's message for a number outside its field's range.
std::string RangeMessage(int64_t low, int64_t high);

}  // namespace kovaro
