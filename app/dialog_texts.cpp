#include "app/dialog_texts.h"

namespace kovaro {

std::string RangeMessage(int64_t low, int64_t high)
{
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

}  // namespace kovaro
