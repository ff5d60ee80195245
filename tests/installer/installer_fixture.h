#pragma once
// A temporary root with the installer's driver folder and an empty rules
// folder, and a udev that only records what it was asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "installer/packaged_rule.h"
#include "installer/rule_installer.h"

namespace kovinstaller::testing {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class RecordingUdev : public UdevControl {
public:
    InstallOutcome ReloadRules() override
    {
        ++reloads;
        return reloadOutcome;
    }
    InstallOutcome TriggerAnalyzers() override
    {
        ++triggers;
        return {};
    }
    bool AnalyzerPresent() override { return present; }

    int reloads = 0, triggers = 0;
    bool present = true;
    InstallOutcome reloadOutcome;
};

class InstallerRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kovinstaller-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Others may look in, as in a real root: a test that drops root still reads the rule.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        program = root / "opt/kovaro/bin";
        fs::create_directories(program / "driver");
        WriteText(program / "driver" / kRuleFileName, kRuleContent);
        fs::create_directories(root / "etc/udev/rules.d");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(Rules(), fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }

    InstallPlan Plan(bool repair = false, bool force = false) const { return PlanFor(program, root, repair, force); }
    fs::path Rules() const { return root / "etc/udev/rules.d"; }
    fs::path Target() const { return Rules() / kRuleFileName; }
    std::vector<std::string> RulesFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Rules()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path program;
    RecordingUdev udev;
};

}  // namespace kovinstaller::testing
