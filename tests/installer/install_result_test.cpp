#include <cerrno>

#include "installer/install_result.h"
#include "installer_fixture.h"

namespace kovinstaller::testing {
namespace {

TEST(InstallResult, EachResultHasItsMessageAndIcon)
{
    struct Case {
        InstallOutcome outcome;
        const char* text;
        MessageIcon icon;
    };
    const Case cases[] = {
        {{0, true, {}}, "Driver is installed successfully. Please reboot your PC.", MessageIcon::kWarning},
        {{0, false, {}}, "Driver is installed successfully.", MessageIcon::kInformation},
        {{2, false, {}}, "Driver files not found.", MessageIcon::kError},
        {{3, false, {}}, "Driver files not found.", MessageIcon::kError},
        {{183, false, {}}, "Driver has been installed already.", MessageIcon::kInformation},
        {{259, false, "A different rule"}, "Driver has been installed already.\n\nA different rule",
         MessageIcon::kInformation},
        {{0xE000020B, true, {}}, "Driver is installed successfully. Please reboot your PC.", MessageIcon::kWarning},
        {{0xE000020B, false, {}}, "Driver is installed successfully. Please connect a device.",
         MessageIcon::kInformation},
        {{5, false, {}}, "Driver install error. (error code=5h)", MessageIcon::kNone},
        {{0x4C7, false, "cancelled"}, "Driver install error. (error code=4c7h)\n\ncancelled", MessageIcon::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ResultMessage m = MessageFor(c.outcome);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.icon, c.icon);
    }
}

TEST(InstallResult, ErrnoMapsOntoTheCodesUsersReport)
{
    const std::pair<int, uint32_t> cases[] = {
        {EACCES, 5},    {EPERM, 5},       {EROFS, 0x13},  {ENOSPC, 0x70},
        {EDQUOT, 0x70}, {ENOENT, 0x10B},  {ENOTDIR, 0x10B}, {ELOOP, 0x780},
        {EIO, 0x1F},    {EMFILE, 0x1F},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(ResultFromErrno(error), code) << error;
    const InstallOutcome o = ErrnoOutcome(EACCES, "Cannot write into /x");
    EXPECT_EQ(o.detail, "Cannot write into /x (Permission denied).");
}

}  // namespace
}  // namespace kovinstaller::testing
