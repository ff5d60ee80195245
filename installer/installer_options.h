#pragma once
// The installer's command line. "FromKvApp", the whole of it, is how Kovaro
// starts it: the installation begins as soon as the dialog is open. Other
// words leave the dialog waiting for the user; options must be known ones.
#include <optional>
#include <string>
#include <vector>

#include "installer/install_step.h"

namespace kovinstaller {

inline constexpr char kFromKvAppArgument[] = "FromKvApp";

struct InstallerOptions {
    bool startAtOnce = false;
    // Run the installation step in this process and print its outcome: what
    // the GUI asks pkexec to run.
    bool installStep = false;
    StepRequest request;
};

// `arguments` without the program name. The error text when they cannot be used.
struct ParsedOptions {
    InstallerOptions options;
    std::string error;
};
ParsedOptions ParseInstallerOptions(const std::vector<std::string>& arguments);

inline constexpr char kInstallerUsage[] =
    "usage: kovinstaller [FromKvApp] [--root DIR]\n"
    "       kovinstaller --install-step [--repair] [--force] [--root DIR]\n"
    "Installs the PD Kovaro analyzer's udev rule into DIR/etc/udev/rules.d (DIR is / unless given).\n";

}  // namespace kovinstaller
