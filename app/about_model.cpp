#include "app/about_model.h"

namespace kovaro {

AboutTexts AboutTextsOf(const std::string& fwVersionText, bool fwRefused, const std::string& serialText)
{
    AboutTexts t;
    t.firmware = fwVersionText.empty() ? "Not Connected"
                                       : "FW Ver : " + fwVersionText + (fwRefused ? " (Invalid FW Version)" : "");
    t.serial = serialText.empty() ? "Serial Number is not assigned." : "Serial Number : " + serialText;
    // The two earliest firmware versions cannot be updated this way.
    t.updateModeEnabled =
        t.firmware.find("0.91") == std::string::npos && t.firmware.find("0.92") == std::string::npos;
    return t;
}

}  // namespace kovaro
