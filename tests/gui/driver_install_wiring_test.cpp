#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "app/qt/launch_driver_installer_dlg.h"
#include "gui_fixture.h"

namespace kovaro::testing {
namespace {

QMenu* HelpMenu(QMainWindow& frame)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == "&Help")
            return a->menu();
    return nullptr;
}

TEST_F(FrameTest, HelpInstallsTheDriverOrSaysWhereTheInstallerWasExpected)
{
    QMenu* help = HelpMenu(*frame_);
    ASSERT_NE(help, nullptr);
    QAction* install = frame_->Action(kCmdInstallDriver);
    ASSERT_NE(install, nullptr);
    EXPECT_TRUE(help->actions().contains(install));
    EXPECT_EQ(install->text(), "Install PD Kovaro Driver");
    EXPECT_TRUE(install->isEnabled());

    // The test program has no installer beside it.
    install->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].startsWith("Driver Installer files not found.\n\n \""));
    EXPECT_TRUE(dialogs_.messages[0].endsWith("/kovinstaller\""));
    EXPECT_TRUE(dialogs_.started.isEmpty());

    // The "driver" folder of the current one is the last place looked at.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("driver"));
    const QString installer = dir_.path() + "/driver/kovinstaller";
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    install->trigger();
    QDir::setCurrent(before);
    EXPECT_EQ(dialogs_.started, QStringList{installer + " FromKvApp"});
}

TEST_F(FrameTest, TheStartupQuestionIsAskedOnceAndCanLaunchTheInstaller)
{
    dialogs_.driverAnswer = true;  // "Install Driver" with "Do Not Ask Again"
    frame_->OfferDriverInstall(false);
    EXPECT_EQ(dialogs_.driverQuestions, 1);
    EXPECT_FALSE(app_->Settings().launchDriverInstaller);
    EXPECT_EQ(dialogs_.messages.size(), 1);  // no installer beside the test program
    frame_->OfferDriverInstall(false);
    EXPECT_EQ(dialogs_.driverQuestions, 1);
}

TEST_F(FrameTest, AnOpenAnalyzerAtStartClearsTheQuestionForGood)
{
    frame_->OfferDriverInstall(true);
    EXPECT_EQ(dialogs_.driverQuestions, 0);
    EXPECT_FALSE(app_->Settings().launchDriverInstaller);
}

TEST(LaunchDriverInstallerDlg, ShowsTheQuestionAndReadsTheBoxOnlyWithInstall)
{
    EnsureApp();
    CLaunchDriverInstallerDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "PD Kovaro Driver Install");
    EXPECT_FALSE(dialog.DoNotAskAgain());
    QStringList buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text() + (b->isDefault() ? "*" : "");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Install Driver*"}));

    for (const bool install : {true, false}) {
        QTimer::singleShot(0, [install] {
            auto* d = qobject_cast<CLaunchDriverInstallerDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->DoNotAskAgainBox().setChecked(true);
            install ? d->accept() : d->reject();
        });
        const DriverQuestionAnswer answer = CLaunchDriverInstallerDlg::Ask(nullptr);
        EXPECT_EQ(answer, install ? DriverQuestionAnswer(true) : std::nullopt);
    }
}

}  // namespace
}  // namespace kovaro::testing
