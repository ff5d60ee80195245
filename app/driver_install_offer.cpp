#include "app/driver_install_offer.h"

#include <filesystem>

#include "app/settings_store.h"

namespace kovaro {

bool DriverInstallOffer::BeginStartupQuestion(bool analyzerOpen, AppSettings& settings)
{
    if (handled_)
        return false;
    handled_ = true;
    if (analyzerOpen) {
        settings.launchDriverInstaller = false;
        return false;
    }
    return settings.launchDriverInstaller;
}

bool DriverInstallOffer::Answer(const DriverQuestionAnswer& answer, AppSettings& settings)
{
    if (!answer)
        return false;
    if (*answer)
        settings.launchDriverInstaller = false;
    return true;
}

std::vector<std::string> InstallerCandidates(const std::string& programFolder, const std::string& currentFolder)
{
    const std::filesystem::path program(programFolder);
    const std::string name(kInstallerProgramName);
    return {(program / name).string(), (program / "driver" / name).string(),
            (std::filesystem::path(currentFolder) / "driver" / name).string()};
}

InstallerLookup FindInstaller(const std::string& programFolder, const std::string& currentFolder,
                              const std::function<bool(const std::string&)>& isProgram)
{
    const std::vector<std::string> candidates = InstallerCandidates(programFolder, currentFolder);
    for (const std::string& c : candidates)
        if (isProgram(c))
            return {c, {}};
    // The place it is installed to is the one worth naming.
    return {{}, "Driver Installer files not found.\n\n \"" + candidates.front() + "\""};
}

}  // namespace kovaro
