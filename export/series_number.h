#pragma once
// The numbered files of one long recording: name_0001.kvr, name_0002.kvr, ...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovaro {

// The four digits of "_dddd.kvr" (any case of the extension) at the end of a
// file name, as binary-coded decimal: compares like the number, and "%04X"
// prints the digits back. None for a name without them.
std::optional<uint16_t> SeriesNumber(std::string_view fileName);

// The path without its last 9 characters ("_dddd.kvr"): the files of one
// series share it.
std::string_view SeriesPrefix(std::string_view path);

// "%04X" of a series number: its four digits.
std::string SeriesDigits(uint16_t number);

}  // namespace kovaro
