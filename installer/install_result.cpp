#include "installer/install_result.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kovinstaller {

namespace {

struct ErrnoCode {
    int error;
    uint32_t result;
};

constexpr ErrnoCode kErrnoCodes[] = {
    {EACCES, kResultAccessDenied}, {EPERM, kResultAccessDenied}, {EROFS, kResultWriteProtect},
    {ENOSPC, kResultDiskFull},     {EDQUOT, kResultDiskFull},    {ENOENT, kResultBadFolder},
    {ENOTDIR, kResultBadFolder},   {ELOOP, kResultNotRegularFile},
};

std::string HexCode(uint32_t result)
{
    char text[64];
    std::snprintf(text, sizeof text, "Driver install error. (error code=%xh)", unsigned(result));
    return text;
}

}  // namespace

bool InstallOutcome::Succeeded() const
{
    return result == kResultSuccess || result == kResultNoDevice || result == kResultAlreadyExists ||
           result == kResultNoMoreItems;
}

uint32_t ResultFromErrno(int error)
{
    for (const ErrnoCode& e : kErrnoCodes)
        if (e.error == error)
            return e.result;
    return kResultGeneralFailure;
}

InstallOutcome ErrnoOutcome(int error, const std::string& what)
{
    return {ResultFromErrno(error), false, what + " (" + std::strerror(error) + ")."};
}

ResultMessage MessageFor(const InstallOutcome& outcome)
{
    ResultMessage m;
    switch (outcome.result) {
    case kResultSuccess:
    case kResultNoDevice:
        if (outcome.rebootNeeded)
            m = {"Driver is installed successfully. Please reboot your PC.", MessageIcon::kWarning};
        else if (outcome.result == kResultSuccess)
            m = {"Driver is installed successfully.", MessageIcon::kInformation};
        else
            m = {"Driver is installed successfully. Please connect a device.", MessageIcon::kInformation};
        break;
    case kResultFileNotFound:
    case kResultPathNotFound:
        m = {"Driver files not found.", MessageIcon::kError};
        break;
    case kResultAlreadyExists:
    case kResultNoMoreItems:
        m = {"Driver has been installed already.", MessageIcon::kInformation};
        break;
    default:
        m = {HexCode(outcome.result), MessageIcon::kNone};
        break;
    }
    if (!outcome.detail.empty())
        m.text += "\n\n" + outcome.detail;
    return m;
}

}  // namespace kovinstaller
