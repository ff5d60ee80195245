#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "installer/qt/kov_installer_dlg.h"

namespace kovinstaller {
namespace {

QApplication& EnsureApp()
{
    static int argc = 1;
    static char name[] = "installer_gui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(KovInstallerDlg, InstallsOnTheWorkerAndEndsWithOneMessage)
{
    EnsureApp();
    for (const uint32_t result : {uint32_t(kResultSuccess), uint32_t(kResultCancelled)}) {
        SCOPED_TRACE(result);
        std::vector<std::pair<bool, bool>> calls;
        QStringList shown;
        CKovInstallerDlg dialog(
            [&](bool repair, bool force) {
                calls.push_back({repair, force});
                return InstallOutcome{result, false, {}};
            },
            [&](QWidget*, const ResultMessage& m) { shown << QString::fromStdString(m.text); });
        EXPECT_EQ(dialog.windowTitle(), "PD Kovaro Driver Setup");
        dialog.findChild<QCheckBox*>("repair")->setChecked(true);
        QTimer::singleShot(0, &dialog, &CKovInstallerDlg::StartInstall);
        QTimer::singleShot(10, [&] {
            EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "Install driver....");
            for (const char* name : {"install", "cancel", "repair", "force"})
                EXPECT_FALSE(dialog.findChild<QWidget*>(name)->isEnabled()) << name;
            dialog.reject();  // Escape while running does not end it
        });
        const int code = dialog.exec();
        EXPECT_EQ(code, result == kResultSuccess ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{true, false}}));
        EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "Install driver completed.");
        EXPECT_EQ(shown, QStringList{result == kResultSuccess ? "Driver is installed successfully."
                                                              : "Driver install error. (error code=4c7h)"});
        EXPECT_EQ(dialog.ExitStatus(), result == kResultSuccess ? 0 : 1);
    }
}

TEST(KovInstallerDlg, CancelBeforeTheStartInstallsNothing)
{
    EnsureApp();
    bool ran = false;
    CKovInstallerDlg dialog([&](bool, bool) { ran = true; return InstallOutcome{}; }, [](QWidget*, const ResultMessage&) {});
    QTimer::singleShot(0, [&] { dialog.findChild<QPushButton*>("cancel")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(ran);
    EXPECT_EQ(dialog.ExitStatus(), 0);
}

}  // namespace
}  // namespace kovinstaller
