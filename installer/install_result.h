#pragma once
// What an installation ends with: a result code in the numbering the driver
// setup has always reported (so support texts and habits carry over), a
// sentence saying what happened where that helps, and the message box the
// user sees for it.
#include <cstdint>
#include <string>

namespace kovinstaller {

enum ResultCode : uint32_t {
    kResultSuccess = 0,
    kResultFileNotFound = 2,       // the rule is missing from the driver folder
    kResultPathNotFound = 3,       // the driver folder itself is missing
    kResultAccessDenied = 5,       // EACCES, EPERM; pkexec could not authorise
    kResultInvalidData = 0x0D,     // the rule source is not the packaged file
    kResultWriteProtect = 0x13,    // EROFS
    kResultGeneralFailure = 0x1F,  // any other errno; udevadm failed
    kResultDiskFull = 0x70,        // ENOSPC, EDQUOT
    kResultToolNotFound = 0x7F,    // udevadm or pkexec is not installed
    kResultAlreadyExists = 183,    // the same rule is in place
    kResultNoMoreItems = 259,      // a different rule is in place; Repair replaces it
    kResultBadFolder = 0x10B,      // the rules folder is missing or not a folder (ENOENT, ENOTDIR)
    kResultCancelled = 0x4C7,      // the authorisation was cancelled or refused
    kResultNotRegularFile = 0x780, // a symbolic link or other non-file stands where the rule goes
    kResultNoDevice = 0xE000020B,  // installed; no analyzer is connected
};

struct InstallOutcome {
    uint32_t result = kResultSuccess;
    // The rule takes effect at once through udev; kept for the message table.
    bool rebootNeeded = false;
    // Empty, or one sentence of what went wrong, shown under the message.
    std::string detail;

    // The outcomes the program ends with exit status 0.
    bool Succeeded() const;
};

// The code for an errno of a file operation on the rules folder.
uint32_t ResultFromErrno(int error);
InstallOutcome ErrnoOutcome(int error, const std::string& what);

enum class MessageIcon { kNone, kInformation, kWarning, kError };
struct ResultMessage {
    std::string text;
    MessageIcon icon = MessageIcon::kNone;
};
// The message box that closes the run.
ResultMessage MessageFor(const InstallOutcome& outcome);

}  // namespace kovinstaller
