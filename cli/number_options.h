#pragma once
// Numbers on the command line are checked before CLI11 converts them: its
// conversions saturate, so 99999999999999999999 would silently become the
// largest number the option holds, and "nan" or "inf" would pass a check for
// a positive number.
#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string>

namespace kovaro::cli {

// Bounds of the options that take seconds and megabytes: far past any use,
// and far below where their conversions to microseconds or bytes overflow.
inline constexpr double kMaxRecordSeconds = 1e9;
inline constexpr double kMaxSizeMb = 1e9;

// A decimal whole number from min to max.
template <class T>
CLI::Validator WholeNumber(T min = std::numeric_limits<T>::min(), T max = std::numeric_limits<T>::max())
{
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            T value{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc::result_out_of_range || (error == std::errc() && (value < min || value > max)))
                return text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
            if (error != std::errc() || end != text.data() + text.size())
                return text + " is not a whole number";
            return {};
        },
        "INT");
}

// A finite number above 0 and at most max.
CLI::Validator PositiveNumberUpTo(double max);

}  // namespace kovaro::cli
