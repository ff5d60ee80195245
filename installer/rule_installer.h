#pragma once
// The installation itself: find the packaged rule, check it is that file,
// and put it into the rules folder as the one file it writes, then have udev
// apply it. Plain C++ so that it runs in the privileged step without a GUI
// and in tests against a temporary folder.
#include <filesystem>
#include <vector>

#include "installer/install_result.h"
#include "installer/udev_control.h"

namespace kovinstaller {

struct InstallPlan {
    // Where the packaged rule may be, tried in order.
    std::vector<std::filesystem::path> sourceCandidates;
    std::filesystem::path rulesFolder;
    // Where the distribution package puts the same rule; that copy counts as
    // installed. Empty when there is none to look at.
    std::filesystem::path packageRulesFolder;
    bool repair = false;
    bool force = false;
};

// `udev` null: the rules folder is not the running system's (a staged root),
// so nothing is reloaded and the outcome says nothing about analyzers.
InstallOutcome InstallRule(const InstallPlan& plan, UdevControl* udev);

// The plan of a program at `programFolder`: the driver folder beside it, then
// the rule the package installed; the rules folder under `root`.
InstallPlan PlanFor(const std::filesystem::path& programFolder, const std::filesystem::path& root, bool repair,
                    bool force);

}  // namespace kovinstaller
