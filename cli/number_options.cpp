#include "number_options.h"

#include <cmath>

#include "capture/text_format.h"

namespace kovaro::cli {

CLI::Validator PositiveNumberUpTo(double max)
{
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc::result_out_of_range || (error == std::errc() && std::isinf(value)))
                return text + " is out of range (at most " + Format("%g", max) + ")";
            if (error != std::errc() || end != text.data() + text.size() || std::isnan(value))
                return text + " is not a number";
            if (value <= 0 || value > max)
                return text + " is out of range (above 0, at most " + Format("%g", max) + ")";
            return {};
        },
        "NUMBER");
}

}  // namespace kovaro::cli
