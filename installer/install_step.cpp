#include "installer/install_step.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "installer/rule_installer.h"
#include "installer/udev_control.h"

namespace kovinstaller {

namespace {

constexpr char kReportTag[] = "kovinstaller-result ";

// pkexec's own exit statuses: the user dismissed the password dialog or is
// not allowed; pkexec could not run at all (no authentication agent, bad
// program path).
constexpr int kPkexecRefused = 126;
constexpr int kPkexecFailed = 127;

}  // namespace

InstallOutcome InstallHere(const std::filesystem::path& programFolder, const StepRequest& request)
{
    const InstallPlan plan = PlanFor(programFolder, request.root, request.repair, request.force);
    std::error_code ec;
    if (!std::filesystem::equivalent(request.root, "/", ec))
        return InstallRule(plan, nullptr);
    SystemUdev udev;
    return InstallRule(plan, &udev);
}

std::vector<std::string> StepArguments(const std::filesystem::path& program, const StepRequest& request)
{
    std::vector<std::string> arguments{program.string(), kInstallStepOption};
    if (request.repair)
        arguments.push_back("--repair");
    if (request.force)
        arguments.push_back("--force");
    arguments.push_back("--root");
    arguments.push_back(request.root.string());
    return arguments;
}

std::string StepReport(const InstallOutcome& outcome)
{
    char code[16];
    std::snprintf(code, sizeof code, "%" PRIx32, outcome.result);
    return kReportTag + std::string(code) + "\n" + outcome.detail + "\n";
}

InstallOutcome OutcomeOfStep(int waitStatus, const std::string& output)
{
    if (waitStatus == -1)
        return {kResultGeneralFailure, false, "pkexec could not be started."};
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kPkexecRefused)
        return {kResultCancelled, false, "The administrator password was not given; nothing was installed."};
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kPkexecFailed)
        return {kResultAccessDenied, false,
                "pkexec could not ask for the administrator password (is a polkit agent running?); nothing was "
                "installed."};
    const size_t tag = output.rfind(kReportTag, 0) == 0 ? 0 : output.find(std::string("\n") + kReportTag);
    if (tag == std::string::npos)
        return {kResultGeneralFailure, false, "The installation step ended without a result; nothing is known to "
                                              "have been installed."};
    const size_t codeAt = output.find(kReportTag, tag) + sizeof kReportTag - 1;
    const size_t lineEnd = output.find('\n', codeAt);
    const std::string codeText = output.substr(codeAt, lineEnd - codeAt);
    char* end = nullptr;
    const unsigned long code = std::strtoul(codeText.c_str(), &end, 16);
    if (codeText.empty() || *end != '\0' || code > UINT32_MAX)
        return {kResultGeneralFailure, false, "The installation step reported an unreadable result."};
    InstallOutcome outcome{uint32_t(code), false, {}};
    if (lineEnd != std::string::npos) {
        const size_t detailEnd = output.find('\n', lineEnd + 1);
        outcome.detail = output.substr(lineEnd + 1, detailEnd == std::string::npos ? detailEnd : detailEnd - lineEnd - 1);
    }
    // The step's exit status must agree: a step that failed never reads as success.
    const bool exitedOk = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
    if (outcome.Succeeded() != exitedOk)
        return {kResultGeneralFailure, false, "The installation step's result and exit status disagree."};
    return outcome;
}

InstallOutcome RunStepElevated(const std::filesystem::path& pkexec, const std::filesystem::path& program,
                               const StepRequest& request)
{
    if (access(pkexec.c_str(), X_OK) != 0)
        return {kResultToolNotFound, false,
                "pkexec is not installed (package pkexec); run kovinstaller as root instead."};
    std::string output;
    const int status = RunProgram(pkexec, StepArguments(program, request), &output);
    return OutcomeOfStep(status, output);
}

InstallOutcome Install(const StepRequest& request)
{
    const std::filesystem::path program = OwnProgram();
    if (program.empty())
        return {kResultGeneralFailure, false, "The installer cannot tell where its own file is."};
    // A staged root may well be the user's own folder: no password for that.
    std::error_code ec;
    if (geteuid() == 0 || !std::filesystem::equivalent(request.root, "/", ec))
        return InstallHere(program.parent_path(), request);
    return RunStepElevated(kDefaultPkexec, program, request);
}

std::filesystem::path OwnProgram()
{
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program;
}

}  // namespace kovinstaller
