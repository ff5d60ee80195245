#include "installer/udev_control.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "installer/packaged_rule.h"

extern char** environ;

namespace kovinstaller {

namespace {

std::string ReadLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string JoinedCommand(const std::vector<std::string>& arguments)
{
    std::string text = "udevadm";
    for (const std::string& a : arguments)
        text += " " + a;
    return text;
}

}  // namespace

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string* output)
{
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeFds[1]);
        if (spawned == 0) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
                if (n > 0 && output->size() < 65536)
                    output->append(buffer, size_t(n));
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

SystemUdev::SystemUdev(std::filesystem::path sysfsRoot, std::vector<std::filesystem::path> udevadmCandidates)
    : sysfsRoot_(std::move(sysfsRoot)), udevadmCandidates_(std::move(udevadmCandidates))
{
}

std::vector<std::filesystem::path> SystemUdev::DefaultUdevadmPaths()
{
    return {"/usr/bin/udevadm", "/bin/udevadm", "/usr/sbin/udevadm", "/sbin/udevadm"};
}

InstallOutcome SystemUdev::Run(const std::vector<std::string>& arguments)
{
    for (const std::filesystem::path& candidate : udevadmCandidates_) {
        if (access(candidate.c_str(), X_OK) != 0)
            continue;
        const int status = RunProgram(candidate, arguments);
        if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return {};
        const std::string how = status == -1         ? std::string("could not be started")
                                : WIFEXITED(status) ? "failed with exit status " + std::to_string(WEXITSTATUS(status))
                                                    : std::string("was killed");
        return {kResultGeneralFailure, false,
                "The rule is in place, but \"" + JoinedCommand(arguments) + "\" " + how +
                    "; unplug and replug the analyzer, or restart, to apply it."};
    }
    return {kResultToolNotFound, false,
            "The rule is in place, but udevadm was not found (package udev); it takes effect when udev next "
            "starts."};
}

InstallOutcome SystemUdev::ReloadRules() { return Run({"control", "--reload"}); }

InstallOutcome SystemUdev::TriggerAnalyzers()
{
    InstallOutcome triggered =
        Run({"trigger", "--action=change", "--subsystem-match=usb",
             std::string("--attr-match=idVendor=") + kVendorIdText,
             std::string("--attr-match=idProduct=") + kProductIdText});
    if (triggered.result != kResultSuccess)
        return triggered;
    return Run({"settle", "--timeout=10"});
}

bool SystemUdev::AnalyzerPresent()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sysfsRoot_ / "bus/usb/devices", ec))
        if (ReadLine(entry.path() / "idVendor") == kVendorIdText &&
            ReadLine(entry.path() / "idProduct") == kProductIdText)
            return true;
    return false;
}

}  // namespace kovinstaller
