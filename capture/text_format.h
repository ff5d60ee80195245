#pragma once
// printf-style formatting into std::string; the program's texts are defined as
// printf formats, so they are produced by exactly those formats.
#include <string>

namespace kovaro {

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace kovaro
