#pragma once
// What the installer asks of udev once the rule is in place: read the rules
// again, apply them to analyzers already plugged in, and tell whether one is.
// The program drives the system's udevadm; tests put a recorder in its place.
#include <filesystem>
#include <string>
#include <vector>

#include "installer/install_result.h"

namespace kovinstaller {

class UdevControl {
public:
    virtual ~UdevControl() = default;
    virtual InstallOutcome ReloadRules() = 0;
    // Re-applies the rules to the analyzers connected now, and waits until
    // udev has done so.
    virtual InstallOutcome TriggerAnalyzers() = 0;
    virtual bool AnalyzerPresent() = 0;
};

// The running system's udev through udevadm, looked up in the system's own
// folders only (the installation step may run as root).
class SystemUdev final : public UdevControl {
public:
    explicit SystemUdev(std::filesystem::path sysfsRoot = "/sys",
                        std::vector<std::filesystem::path> udevadmCandidates = DefaultUdevadmPaths());
    InstallOutcome ReloadRules() override;
    InstallOutcome TriggerAnalyzers() override;
    bool AnalyzerPresent() override;

    static std::vector<std::filesystem::path> DefaultUdevadmPaths();

private:
    InstallOutcome Run(const std::vector<std::string>& arguments);

    std::filesystem::path sysfsRoot_;
    std::vector<std::filesystem::path> udevadmCandidates_;
};

// Runs `program` with `arguments`, stdin from /dev/null; stdout is collected
// into `output` when it is given. The wait status, or -1 when it could not start.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string* output = nullptr);

}  // namespace kovinstaller
