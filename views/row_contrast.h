#pragma once
// Text colours that stay readable on the list's row colours: a text colour
// whose contrast against its background falls below 3:1 gives way to black
// or white, whichever stands out more.
#include "views/log_list_model.h"

namespace kovaro {

inline constexpr double kMinTextContrast = 3.0;

// The contrast ratio of two colours by their relative luminance, 1 to 21.
double ContrastRatio(Rgb a, Rgb b);
Rgb ReadableTextColour(Rgb text, Rgb background);

}  // namespace kovaro
