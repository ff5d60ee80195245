#include "installer/rule_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "installer/packaged_rule.h"

namespace kovinstaller {

namespace {

// No rule is this long; a longer file is not ours and is not read whole.
constexpr size_t kMaxRuleBytes = 64 * 1024;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// The whole file, or the errno of the failure; EFBIG when it is too long to be a rule.
std::optional<std::string> ReadSmallFile(int fd, int& error)
{
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return std::nullopt;
        }
        if (n == 0)
            return content;
        content.append(buffer, size_t(n));
        if (content.size() > kMaxRuleBytes) {
            error = EFBIG;
            return std::nullopt;
        }
    }
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}

bool FolderExists(const std::filesystem::path& folder)
{
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The packaged rule, or the outcome that ends the run. A missing file is
// looked for at the next candidate; anything else found that is not exactly
// the packaged rule is refused rather than installed.
InstallOutcome FindPackagedRule(const InstallPlan& plan)
{
    InstallOutcome outcome{kResultFileNotFound, false, {}};
    for (const std::filesystem::path& candidate : plan.sourceCandidates) {
        const Fd fd(open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!fd.ok()) {
            if (errno == ENOENT || errno == ENOTDIR) {
                outcome.result = FolderExists(candidate.parent_path()) ? kResultFileNotFound : kResultPathNotFound;
                continue;
            }
            if (errno == ELOOP)
                return {kResultInvalidData, false, candidate.string() + " is a symbolic link, not the packaged rule."};
            return ErrnoOutcome(errno, "Cannot read " + candidate.string());
        }
        struct stat st;
        if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return {kResultInvalidData, false, candidate.string() + " is not a file."};
        int error = 0;
        const auto content = ReadSmallFile(fd.get(), error);
        if (!content && error != EFBIG)
            return ErrnoOutcome(error, "Cannot read " + candidate.string());
        if (!content || *content != kRuleContent)
            return {kResultInvalidData, false,
                    candidate.string() + " is not the rule this installer ships; reinstall PD Kovaro."};
        return {};
    }
    return outcome;
}

enum class Existing { kNone, kSame, kDifferent };

// What stands at the rule's name in an open folder, without following a link.
std::optional<InstallOutcome> Inspect(int folderFd, const std::filesystem::path& target, Existing& existing)
{
    existing = Existing::kNone;
    struct stat st;
    if (fstatat(folderFd, kRuleFileName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return ErrnoOutcome(errno, "Cannot look at " + target.string());
    }
    if (S_ISLNK(st.st_mode))
        return InstallOutcome{kResultNotRegularFile, false,
                              target.string() +
                                  " is a symbolic link (it may mask the rule on purpose); it was left alone. Remove "
                                  "it to install the rule."};
    if (!S_ISREG(st.st_mode))
        return InstallOutcome{kResultNotRegularFile, false, target.string() + " is not a file; it was left alone."};
    const Fd fd(openat(folderFd, kRuleFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.ok())
        return ErrnoOutcome(errno, "Cannot read " + target.string());
    int error = 0;
    const auto content = ReadSmallFile(fd.get(), error);
    if (!content && error != EFBIG)
        return ErrnoOutcome(error, "Cannot read " + target.string());
    existing = content && *content == kRuleContent ? Existing::kSame : Existing::kDifferent;
    return std::nullopt;
}

bool PackageRuleInstalled(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    const Fd folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Existing existing = Existing::kNone;
    return folderFd.ok() && !Inspect(folderFd.get(), folder / kRuleFileName, existing) &&
           existing == Existing::kSame;
}

// Writes the rule under a name udev does not read, then renames it over the
// rule's name: a reader never sees half a rule, and a link put there in the
// meantime is replaced, never written through.
InstallOutcome WriteRule(int folderFd, const std::filesystem::path& folder)
{
    const std::string temporary = std::string(".") + kRuleFileName + ".new";
    unlinkat(folderFd, temporary.c_str(), 0);
    const int fd = openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return ErrnoOutcome(errno, "Cannot write into " + folder.string());
    const bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, kRuleContent) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (written && closed && renameat(folderFd, temporary.c_str(), folderFd, kRuleFileName) == 0)
        return {};
    const int error = written && closed ? errno : writeError;
    unlinkat(folderFd, temporary.c_str(), 0);
    return ErrnoOutcome(error, "Cannot write " + (folder / kRuleFileName).string());
}

}  // namespace

InstallOutcome InstallRule(const InstallPlan& plan, UdevControl* udev)
{
    if (InstallOutcome found = FindPackagedRule(plan); found.result != kResultSuccess)
        return found;

    const Fd folderFd(open(plan.rulesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.ok())
        return ErrnoOutcome(errno, "Cannot open the rules folder " + plan.rulesFolder.string());
    const std::filesystem::path target = plan.rulesFolder / kRuleFileName;
    Existing existing = Existing::kNone;
    if (auto refused = Inspect(folderFd.get(), target, existing))
        return *refused;

    const bool replace = plan.repair || plan.force;
    if (!replace) {
        if (existing == Existing::kSame || (existing == Existing::kNone && PackageRuleInstalled(plan.packageRulesFolder)))
            return {kResultAlreadyExists, false, {}};
        if (existing == Existing::kDifferent)
            return {kResultNoMoreItems, false,
                    "A different rule is in place at " + target.string() +
                        "; check \"Repair\" or \"Force Install\" to replace it."};
    }

    if (InstallOutcome written = WriteRule(folderFd.get(), plan.rulesFolder); written.result != kResultSuccess)
        return written;
    if (!udev)
        return {};
    if (InstallOutcome reloaded = udev->ReloadRules(); reloaded.result != kResultSuccess)
        return reloaded;
    if (InstallOutcome triggered = udev->TriggerAnalyzers(); triggered.result != kResultSuccess)
        return triggered;
    return {udev->AnalyzerPresent() ? kResultSuccess : kResultNoDevice, false, {}};
}

InstallPlan PlanFor(const std::filesystem::path& programFolder, const std::filesystem::path& root, bool repair,
                    bool force)
{
    InstallPlan plan;
    plan.sourceCandidates = {programFolder / "driver" / kRuleFileName,
                             programFolder.parent_path() / "lib/udev/rules.d" / kRuleFileName};
    plan.rulesFolder = root / "etc/udev/rules.d";
    plan.packageRulesFolder = root / "usr/lib/udev/rules.d";
    plan.repair = repair;
    plan.force = force;
    return plan;
}

}  // namespace kovinstaller
