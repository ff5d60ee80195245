#include <sys/wait.h>

#include "device/analyzer_usb_ids.h"
#include "installer_fixture.h"

namespace kovinstaller::testing {
namespace {

TEST(PackagedRule, GrantsTheAnalyzersIdsToTheSeatAndNothingElse)
{
    EXPECT_STREQ(kVendorIdText, kovaro::kAnalyzerVendorIdText);
    EXPECT_STREQ(kProductIdText, kovaro::kAnalyzerProductIdText);
    const std::string rule = kRuleContent;
    EXPECT_NE(rule.find("TAG+=\"uaccess\""), std::string::npos);
    EXPECT_EQ(rule.find("MODE"), std::string::npos);
    EXPECT_EQ(rule.find("GROUP"), std::string::npos);
    EXPECT_EQ(rule.find("RUN"), std::string::npos);
}

TEST_F(InstallerRoot, FreshInstallWritesTheOneRuleAndAppliesIt)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present);
        fs::remove(Target());
        udev = {};
        udev.present = present;
        const InstallOutcome outcome = InstallRule(Plan(), &udev);
        EXPECT_EQ(outcome.result, present ? kResultSuccess : kResultNoDevice);
        EXPECT_EQ(MessageFor(outcome).text, present ? "Driver is installed successfully."
                                                    : "Driver is installed successfully. Please connect a device.");
        EXPECT_EQ(RulesFolderNames(), std::vector<std::string>{kRuleFileName});
        EXPECT_EQ(ReadText(Target()), kRuleContent);
        EXPECT_EQ(fs::status(Target()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(udev.reloads, 1);
        EXPECT_EQ(udev.triggers, 1);
    }
}

TEST_F(InstallerRoot, AStagedRootAsksNoUdev)
{
    EXPECT_EQ(InstallRule(Plan(), nullptr).result, kResultSuccess);
    EXPECT_EQ(ReadText(Target()), kRuleContent);
}

TEST_F(InstallerRoot, TheSameRuleInPlaceIsInstalledAlready)
{
    WriteText(Target(), kRuleContent);
    InstallOutcome outcome = InstallRule(Plan(), &udev);
    EXPECT_EQ(outcome.result, kResultAlreadyExists);
    EXPECT_EQ(MessageFor(outcome).text, "Driver has been installed already.");
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(udev.reloads, 0);

    // The distribution package's copy counts as well.
    fs::remove(Target());
    fs::create_directories(root / "usr/lib/udev/rules.d");
    WriteText(root / "usr/lib/udev/rules.d" / kRuleFileName, kRuleContent);
    EXPECT_EQ(InstallRule(Plan(), &udev).result, kResultAlreadyExists);
    EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(InstallerRoot, RepairAndForceReplaceARuleThatDiffers)
{
    struct Case {
        bool repair, force;
        uint32_t result;
        bool replaced;
    };
    const Case cases[] = {
        {false, false, kResultNoMoreItems, false},
        {true, false, kResultSuccess, true},
        {false, true, kResultSuccess, true},
        {true, true, kResultSuccess, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.repair << c.force);
        WriteText(Target(), "# edited by hand\n");
        const InstallOutcome outcome = InstallRule(Plan(c.repair, c.force), &udev);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(ReadText(Target()), c.replaced ? std::string(kRuleContent) : "# edited by hand\n");
        EXPECT_EQ(RulesFolderNames(), std::vector<std::string>{kRuleFileName});
    }
    // Repair of an intact rule writes it again and re-applies it.
    udev = {};
    EXPECT_EQ(InstallRule(Plan(true, false), &udev).result, kResultSuccess);
    EXPECT_EQ(udev.reloads, 1);
}

TEST_F(InstallerRoot, MissingRuleSourceIsFileOrPathNotFound)
{
    fs::remove(program / "driver" / kRuleFileName);
    InstallOutcome outcome = InstallRule(Plan(), &udev);
    // The last place looked at (the package's folder) does not exist at all.
    EXPECT_EQ(outcome.result, kResultPathNotFound);
    EXPECT_EQ(MessageFor(outcome).text, "Driver files not found.");
    EXPECT_EQ(MessageFor(outcome).icon, MessageIcon::kError);

    InstallPlan plan = Plan();
    plan.sourceCandidates = {program / "driver" / kRuleFileName};
    EXPECT_EQ(InstallRule(plan, &udev).result, kResultFileNotFound);
    fs::remove_all(program / "driver");
    EXPECT_EQ(InstallRule(plan, &udev).result, kResultPathNotFound);
    EXPECT_TRUE(RulesFolderNames().empty());
}

TEST_F(InstallerRoot, TheSecondPlaceIsTriedWhenTheFirstHasNoRule)
{
    fs::remove_all(program / "driver");
    fs::create_directories(root / "opt/kovaro/lib/udev/rules.d");
    WriteText(root / "opt/kovaro/lib/udev/rules.d" / kRuleFileName, kRuleContent);
    EXPECT_EQ(InstallRule(Plan(), &udev).result, kResultSuccess);
    EXPECT_EQ(ReadText(Target()), kRuleContent);
}

TEST_F(InstallerRoot, ARuleSourceThatIsNotThePackagedFileIsRefused)
{
    const fs::path source = program / "driver" / kRuleFileName;
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"edited", [&] { WriteText(source, std::string(kRuleContent) + "RUN+=\"/tmp/x\"\n"); }},
        {"empty", [&] { WriteText(source, ""); }},
        {"too long", [&] { WriteText(source, std::string(200000, '#')); }},
        {"link", [&] {
             WriteText(root / "elsewhere.rules", kRuleContent);
             fs::create_symlink(root / "elsewhere.rules", source);
         }},
        {"folder", [&] { fs::create_directory(source); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(source);
        c.make();
        const InstallOutcome outcome = InstallRule(Plan(true, true), &udev);
        EXPECT_EQ(outcome.result, kResultInvalidData);
        EXPECT_EQ(MessageFor(outcome).text.rfind("Driver install error. (error code=dh)\n\n", 0), 0u);
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_TRUE(RulesFolderNames().empty());
    }
}

TEST_F(InstallerRoot, ALinkInPlaceOfTheRuleIsNeverFollowedNorReplaced)
{
    const fs::path outside = root / "outside.txt";
    for (const bool dangling : {false, true}) {
        for (const bool repair : {false, true}) {
            SCOPED_TRACE(::testing::Message() << dangling << repair);
            fs::remove_all(Target());
            fs::remove_all(outside);
            if (!dangling)
                WriteText(outside, "keep\n");
            fs::create_symlink(outside, Target());
            const InstallOutcome outcome = InstallRule(Plan(repair, repair), &udev);
            EXPECT_EQ(outcome.result, kResultNotRegularFile);
            EXPECT_NE(outcome.detail.find("symbolic link"), std::string::npos);
            EXPECT_TRUE(fs::is_symlink(Target()));
            EXPECT_EQ(fs::exists(outside), !dangling);
            if (!dangling) {
                EXPECT_EQ(ReadText(outside), "keep\n");
            }
            EXPECT_EQ(RulesFolderNames(), std::vector<std::string>{kRuleFileName});
        }
    }
    EXPECT_EQ(udev.reloads, 0);
}

TEST_F(InstallerRoot, AStaleTemporaryFileOrLinkOfAnEarlierRunIsReplaced)
{
    const fs::path temporary = Rules() / (std::string(".") + kRuleFileName + ".new");
    WriteText(root / "victim", "keep\n");
    fs::create_symlink(root / "victim", temporary);
    EXPECT_EQ(InstallRule(Plan(), &udev).result, kResultSuccess);
    EXPECT_EQ(RulesFolderNames(), std::vector<std::string>{kRuleFileName});
    EXPECT_EQ(ReadText(root / "victim"), "keep\n");
}

TEST_F(InstallerRoot, AMissingRulesFolderIsAnErrorAndIsNotCreated)
{
    fs::remove_all(Rules());
    const InstallOutcome outcome = InstallRule(Plan(), &udev);
    EXPECT_EQ(outcome.result, kResultBadFolder);
    EXPECT_EQ(MessageFor(outcome).text.rfind("Driver install error. (error code=10bh)", 0), 0u);
    EXPECT_FALSE(fs::exists(Rules()));
}

// Root writes anywhere: the unwritable case runs as "nobody" in a child.
InstallOutcome InstallAsUnprivileged(const InstallPlan& plan)
{
    if (geteuid() != 0)
        return InstallRule(plan, nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return {kResultGeneralFailure, false, "pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        uint32_t result = kResultGeneralFailure;
        if (setgid(65534) == 0 && setuid(65534) == 0)
            result = InstallRule(plan, nullptr).result;
        (void)!write(fds[1], &result, sizeof result);
        _exit(0);
    }
    close(fds[1]);
    uint32_t result = kResultGeneralFailure;
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result = kResultGeneralFailure;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return {result, false, {}};
}

TEST_F(InstallerRoot, AnUnwritableRulesFolderIsAccessDenied)
{
    fs::permissions(Rules(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(root / "etc", fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(root / "etc/udev", fs::perms::owner_all | fs::perms::others_exec);
    for (const fs::path& p : {root / "opt", root / "opt/kovaro", program, program / "driver"})
        fs::permissions(p, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(program / "driver" / kRuleFileName, fs::perms::owner_read | fs::perms::others_read);
    if (geteuid() != 0)
        fs::permissions(Rules(), fs::perms::owner_read | fs::perms::owner_exec);
    const InstallOutcome outcome = InstallAsUnprivileged(Plan());
    EXPECT_EQ(outcome.result, kResultAccessDenied);
    EXPECT_EQ(MessageFor(outcome).text, "Driver install error. (error code=5h)");
    EXPECT_TRUE(RulesFolderNames().empty());
}

TEST_F(InstallerRoot, AFailedReloadIsAnErrorWithTheRuleInPlace)
{
    udev.reloadOutcome = {kResultToolNotFound, false, "udevadm was not found"};
    const InstallOutcome outcome = InstallRule(Plan(), &udev);
    EXPECT_EQ(outcome.result, kResultToolNotFound);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(MessageFor(outcome).text, "Driver install error. (error code=7fh)\n\nudevadm was not found");
    EXPECT_EQ(udev.triggers, 0);
    EXPECT_EQ(ReadText(Target()), kRuleContent);
}

}  // namespace
}  // namespace kovinstaller::testing
