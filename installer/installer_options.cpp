#include "installer/installer_options.h"

#include <filesystem>
#include <system_error>

namespace kovinstaller {

ParsedOptions ParseInstallerOptions(const std::vector<std::string>& arguments)
{
    ParsedOptions parsed;
    InstallerOptions& o = parsed.options;
    o.startAtOnce = arguments.size() == 1 && arguments[0] == kFromKvAppArgument;
    bool repairOrForce = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == kInstallStepOption) {
            o.installStep = true;
        } else if (a == "--repair" || a == "--force") {
            (a == "--repair" ? o.request.repair : o.request.force) = true;
            repairOrForce = true;
        } else if (a == "--root") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                parsed.error = "--root needs a folder";
                return parsed;
            }
            std::error_code ec;
            o.request.root = std::filesystem::absolute(arguments[++i], ec);
            if (ec) {
                parsed.error = "--root " + arguments[i] + ": " + ec.message();
                return parsed;
            }
        } else if (a.rfind("-", 0) == 0) {
            parsed.error = "unknown option " + a;
            return parsed;
        }
    }
    if (repairOrForce && !o.installStep)
        parsed.error = "--repair and --force belong to --install-step; the dialog has check boxes for them";
    return parsed;
}

}  // namespace kovinstaller
