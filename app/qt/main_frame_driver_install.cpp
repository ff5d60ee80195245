// The main frame's part in installing the analyzer's udev rule: the question
// after the first check for an analyzer and the Help menu's launch command.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/qt/frame_dialogs.h"
#include "app/qt/kv_app.h"
#include "app/qt/main_frame.h"

namespace kovaro {

void CMainFrame::OfferDriverInstall(bool analyzerOpen)
{
    if (!driverOffer_.BeginStartupQuestion(analyzerOpen, app_.Settings()))
        return;
    if (driverOffer_.Answer(dialogs_.AskDriverInstall(this), app_.Settings()))
        LaunchDriverInstaller();
}

void CMainFrame::LaunchDriverInstaller()
{
    const InstallerLookup found =
        FindInstaller(QCoreApplication::applicationDirPath().toStdString(), QDir::currentPath().toStdString(),
                      [](const std::string& path) {
                          const QFileInfo info(QString::fromStdString(path));
                          return info.isFile() && info.isExecutable();
                      });
    if (found.path.empty()) {
        dialogs_.ShowMessage(this, QString::fromStdString(found.errorMessage));
        return;
    }
    // The installer tells its own outcome; a start that fails is not reported.
    dialogs_.StartProgram(QString::fromStdString(found.path),
                          {QString::fromUtf8(kInstallerArgument.data(), qsizetype(kInstallerArgument.size()))});
}

}  // namespace kovaro
