#pragma once
// The installation as the user starts it. Writing into the rules folder
// needs root: a user's run hands the step to the same program through pkexec,
// which asks for an administrator's password, and reads its outcome back.
#include <filesystem>
#include <string>
#include <vector>

#include "installer/install_result.h"

namespace kovinstaller {

struct StepRequest {
    bool repair = false;
    bool force = false;
    std::filesystem::path root = "/";
};

inline constexpr char kInstallStepOption[] = "--install-step";
inline constexpr char kDefaultPkexec[] = "/usr/bin/pkexec";

// The installation in this process: the program's own driver folder into the
// rules folder under the request's root. udev is asked only when that root is
// the running system's.
InstallOutcome InstallHere(const std::filesystem::path& programFolder, const StepRequest& request);

// The command line of the step behind pkexec.
std::vector<std::string> StepArguments(const std::filesystem::path& program, const StepRequest& request);
// What the step prints for the caller to read, and how the caller reads it
// from pkexec's wait status and the step's standard output.
std::string StepReport(const InstallOutcome& outcome);
InstallOutcome OutcomeOfStep(int waitStatus, const std::string& output);

// Runs the step as root through `pkexec`; `program` must be absolute.
InstallOutcome RunStepElevated(const std::filesystem::path& pkexec, const std::filesystem::path& program,
                               const StepRequest& request);

// The whole installation: here when already root, through pkexec otherwise.
InstallOutcome Install(const StepRequest& request);

// This program's own file, as the kernel knows it (not argv[0]).
std::filesystem::path OwnProgram();

}  // namespace kovinstaller
