#include <sys/wait.h>

#include "installer/install_step.h"
#include "installer/installer_options.h"
#include "installer_fixture.h"

namespace kovinstaller::testing {
namespace {

int Exited(int status) { return status << 8; }  // the wait status of a normal exit

TEST(InstallStep, ReportsTravelBackThroughTheStepsOutput)
{
    const InstallOutcome outcomes[] = {
        {kResultSuccess, false, {}},
        {kResultNoDevice, false, {}},
        {kResultAccessDenied, false, "Cannot write into /etc/udev/rules.d (Permission denied)."},
        {kResultNotRegularFile, false, "x is a symbolic link"},
    };
    for (const InstallOutcome& o : outcomes) {
        const InstallOutcome back = OutcomeOfStep(Exited(o.Succeeded() ? 0 : 1), StepReport(o));
        EXPECT_EQ(back.result, o.result);
        EXPECT_EQ(back.detail, o.detail);
    }
    // Output of the program before the report line is skipped.
    EXPECT_EQ(OutcomeOfStep(Exited(0), "noise\n" + StepReport({kResultAlreadyExists, false, {}})).result,
              kResultAlreadyExists);
}

TEST(InstallStep, PkexecRefusalsAndBrokenStepsAreNeverSuccess)
{
    struct Case {
        int status;
        std::string output;
        uint32_t result;
    };
    const Case cases[] = {
        {Exited(126), "", kResultCancelled},
        {Exited(127), "", kResultAccessDenied},
        {-1, "", kResultGeneralFailure},
        {Exited(0), "", kResultGeneralFailure},
        {Exited(0), "kovinstaller-result zz\n\n", kResultGeneralFailure},
        {Exited(0), "kovinstaller-result 1ffffffff\n\n", kResultGeneralFailure},
        // A success report from a step that exited with failure, and the other way round.
        {Exited(1), StepReport({}), kResultGeneralFailure},
        {Exited(0), StepReport({kResultAccessDenied, false, {}}), kResultGeneralFailure},
        {SIGKILL, StepReport({}), kResultGeneralFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const InstallOutcome outcome = OutcomeOfStep(c.status, c.output);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_FALSE(outcome.detail.empty());
    }
}

TEST(InstallStep, StepArgumentsCarryTheChoices)
{
    EXPECT_EQ(StepArguments("/usr/bin/kovinstaller", {true, false, "/"}),
              (std::vector<std::string>{"/usr/bin/kovinstaller", "--install-step", "--repair", "--root", "/"}));
    EXPECT_EQ(StepArguments("/p", {false, true, "/tmp/r"}),
              (std::vector<std::string>{"/p", "--install-step", "--force", "--root", "/tmp/r"}));
}

class FakeTools : public InstallerRoot {
protected:
    fs::path Script(const std::string& name, const std::string& body)
    {
        const fs::path path = root / name;
        WriteText(path, "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
};

TEST_F(FakeTools, ElevationRunsTheStepThroughPkexecAndReadsItsAnswer)
{
    // A stand-in for pkexec that logs its arguments and answers as the step would.
    const fs::path log = root / "args";
    const fs::path pkexec = Script("pkexec", "echo \"$@\" > " + log.string() + "\necho kovinstaller-result 0\necho");
    const InstallOutcome outcome = RunStepElevated(pkexec, "/usr/bin/kovinstaller", {false, true, "/"});
    EXPECT_EQ(outcome.result, kResultSuccess);
    EXPECT_EQ(ReadText(log), "/usr/bin/kovinstaller --install-step --force --root /\n");

    EXPECT_EQ(RunStepElevated(Script("cancelled", "exit 126"), "/p", {}).result, kResultCancelled);
    const InstallOutcome missing = RunStepElevated(root / "no-pkexec", "/p", {});
    EXPECT_EQ(missing.result, kResultToolNotFound);
    EXPECT_NE(missing.detail.find("pkexec"), std::string::npos);
}

TEST_F(FakeTools, SystemUdevRunsUdevadmAndReportsItsAbsenceAndFailures)
{
    const fs::path log = root / "udevadm.log";
    SystemUdev working(root / "sys", {root / "absent", Script("udevadm", "echo \"$@\" >> " + log.string())});
    EXPECT_EQ(working.ReloadRules().result, kResultSuccess);
    EXPECT_EQ(working.TriggerAnalyzers().result, kResultSuccess);
    EXPECT_EQ(ReadText(log), std::string("control --reload\n") +
                                 "trigger --action=change --subsystem-match=usb --attr-match=idVendor=" +
                                 kVendorIdText + " --attr-match=idProduct=" + kProductIdText +
                                 "\nsettle --timeout=10\n");

    SystemUdev missing(root / "sys", {root / "absent"});
    const InstallOutcome absent = missing.ReloadRules();
    EXPECT_EQ(absent.result, kResultToolNotFound);
    EXPECT_NE(absent.detail.find("udevadm was not found"), std::string::npos);

    SystemUdev failing(root / "sys", {Script("failing", "exit 3")});
    const InstallOutcome failed = failing.TriggerAnalyzers();
    EXPECT_EQ(failed.result, kResultGeneralFailure);
    EXPECT_NE(failed.detail.find("exit status 3"), std::string::npos);
}

TEST_F(FakeTools, AnAnalyzerIsPresentWhenSysfsListsItsIds)
{
    SystemUdev udev(root / "sys", {});
    EXPECT_FALSE(udev.AnalyzerPresent());
    const fs::path other = root / "sys/bus/usb/devices/1-1";
    fs::create_directories(other);
    WriteText(other / "idVendor", "1d6b\n");
    WriteText(other / "idProduct", "0002\n");
    EXPECT_FALSE(udev.AnalyzerPresent());
    const fs::path analyzer = root / "sys/bus/usb/devices/1-2";
    fs::create_directories(analyzer);
    WriteText(analyzer / "idVendor", std::string(kVendorIdText) + "\n");
    WriteText(analyzer / "idProduct", std::string(kProductIdText) + "\n");
    EXPECT_TRUE(udev.AnalyzerPresent());
}

TEST(InstallerOptions, FromKvAppAloneStartsAtOnceAndOptionsMustBeKnown)
{
    struct Case {
        std::vector<std::string> args;
        bool startAtOnce, installStep, repair, force;
        std::string root;
        bool error;
    };
    const Case cases[] = {
        {{}, false, false, false, false, "/", false},
        {{"FromKvApp"}, true, false, false, false, "/", false},
        {{"fromkvapp"}, false, false, false, false, "/", false},
        {{"FromKvApp", "x"}, false, false, false, false, "/", false},
        {{"--root", "/tmp/r"}, false, false, false, false, "/tmp/r", false},
        {{"--install-step", "--repair", "--force", "--root", "/s"}, false, true, true, true, "/s", false},
        {{"--root"}, false, false, false, false, "/", true},
        {{"--repair"}, false, false, true, false, "/", true},
        {{"--rot", "/tmp"}, false, false, false, false, "/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string() : c.args[0]);
        const ParsedOptions p = ParseInstallerOptions(c.args);
        EXPECT_EQ(!p.error.empty(), c.error) << p.error;
        if (c.error)
            continue;
        EXPECT_EQ(p.options.startAtOnce, c.startAtOnce);
        EXPECT_EQ(p.options.installStep, c.installStep);
        EXPECT_EQ(p.options.request.repair, c.repair);
        EXPECT_EQ(p.options.request.force, c.force);
        EXPECT_EQ(p.options.request.root, fs::path(c.root));
    }
    EXPECT_TRUE(ParseInstallerOptions({"--root", "relative"}).options.request.root.is_absolute());
}

TEST_F(InstallerRoot, InstallingIntoAStagedRootNeedsNoUdevAndNoPassword)
{
    const InstallOutcome outcome = Install({false, false, root});
    // The test program has no driver folder beside it: nothing is found, nothing written.
    EXPECT_TRUE(outcome.result == kResultFileNotFound || outcome.result == kResultPathNotFound);
    EXPECT_EQ(InstallHere(program, {false, false, root}).result, kResultSuccess);
    EXPECT_EQ(ReadText(Target()), kRuleContent);
}

}  // namespace
}  // namespace kovinstaller::testing
