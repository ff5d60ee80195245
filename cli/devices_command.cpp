#include <cstdio>

#include "commands.h"
#include "device/analyzer_usb_ids.h"
#include "device/libusb_link.h"
#include "output_check.h"

namespace kovaro::cli {

int RunDevices()
{
    LibusbLink link;
    const int connected = link.CountConnected();
    const bool identified = link.Identify();
    if (identified || link.FwRefused()) {
        std::printf("analyzer   USB %s:%s\n", kAnalyzerVendorIdText, kAnalyzerProductIdText);
        std::printf("firmware   %s%s\n", link.FwVersionText().c_str(), identified ? "" : " (Invalid FW Version)");
        std::printf("serial     %s\n", link.SerialText().c_str());
        if (connected > 1)
            std::printf("connected  %d (the first one that opens is shown)\n", connected);
    }
    if (!identified) {
        std::fprintf(stderr, "kovaro-cli: %s\n", LinkProblemText(link.Problem()));
        return FinishOutput(1);
    }
    return FinishOutput(0);
}

}  // namespace kovaro::cli
