#pragma once
// The texts of the About box from what the link knows of the analyzer.
#include <string>

namespace kovaro {

struct AboutTexts {
    std::string firmware;
    std::string serial;
    bool updateModeEnabled = false;
};

// `fwVersionText` and `serialText` are empty when nothing is known.
AboutTexts AboutTextsOf(const std::string& fwVersionText, bool fwRefused, const std::string& serialText);

}  // namespace kovaro
