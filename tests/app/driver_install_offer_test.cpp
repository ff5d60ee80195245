#include <gtest/gtest.h>

#include <set>

#include "app/driver_install_offer.h"
#include "app/settings_store.h"

namespace kovaro {
namespace {

TEST(DriverInstallOffer, TheStartupQuestionFollowsTheSettingAndTheAnswer)
{
    struct Case {
        const char* name;
        bool analyzerOpen;
        bool settingBefore;
        DriverQuestionAnswer answer;
        bool asked, launched, settingAfter;
    };
    const Case cases[] = {
        {"analyzer open: never asked, never again", true, true, true, false, false, false},
        {"setting off", false, false, true, false, false, false},
        {"install", false, true, false, true, true, true},
        {"install, do not ask again", false, true, true, true, true, false},
        {"cancel", false, true, std::nullopt, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.launchDriverInstaller = c.settingBefore;
        DriverInstallOffer offer;
        EXPECT_FALSE(offer.Handled());
        const bool asked = offer.BeginStartupQuestion(c.analyzerOpen, settings);
        EXPECT_TRUE(offer.Handled());
        EXPECT_EQ(asked, c.asked);
        const bool launched = asked && offer.Answer(c.answer, settings);
        EXPECT_EQ(launched, c.launched);
        EXPECT_EQ(settings.launchDriverInstaller, c.settingAfter);
        // Once per run.
        EXPECT_FALSE(offer.BeginStartupQuestion(c.analyzerOpen, settings));
    }
}

TEST(DriverInstallOffer, TheInstallerIsFoundBesideTheProgramBeforeTheCurrentFolder)
{
    const std::string program = "/opt/kovaro/bin", current = "/home/u/captures";
    EXPECT_EQ(InstallerCandidates(program, current),
              (std::vector<std::string>{"/opt/kovaro/bin/kovinstaller", "/opt/kovaro/bin/driver/kovinstaller",
                                        "/home/u/captures/driver/kovinstaller"}));
    for (const std::string& present : InstallerCandidates(program, current)) {
        SCOPED_TRACE(present);
        std::set<std::string> files = {present, "/home/u/captures/driver/kovinstaller"};
        const InstallerLookup found =
            FindInstaller(program, current, [&](const std::string& p) { return files.count(p) > 0; });
        EXPECT_EQ(found.path, present);
        EXPECT_TRUE(found.errorMessage.empty());
    }
    const InstallerLookup none = FindInstaller(program, current, [](const std::string&) { return false; });
    EXPECT_TRUE(none.path.empty());
    EXPECT_EQ(none.errorMessage, "Driver Installer files not found.\n\n \"/opt/kovaro/bin/kovinstaller\"");
}

}  // namespace
}  // namespace kovaro
