#include "installer/qt/kov_installer_app.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "installer/installer_options.h"
#include "installer/qt/kov_installer_dlg.h"

namespace kovinstaller {

namespace {

int RunStep(const StepRequest& request)
{
    const std::filesystem::path program = OwnProgram();
    const InstallOutcome outcome = program.empty()
                                       ? InstallOutcome{kResultGeneralFailure, false, "cannot find this program's file"}
                                       : InstallHere(program.parent_path(), request);
    std::fputs(StepReport(outcome).c_str(), stdout);
    std::fflush(stdout);
    if (!outcome.Succeeded())
        std::fprintf(stderr, "kovinstaller: %s\n", MessageFor(outcome).text.c_str());
    return outcome.Succeeded() ? 0 : 1;
}

}  // namespace

int CKovInstallerApp::Run(int argc, char** argv)
{
    const ParsedOptions parsed = ParseInstallerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kovinstaller: %s\n%s", parsed.error.c_str(), kInstallerUsage);
        return 2;
    }
    const InstallerOptions& options = parsed.options;
    if (options.installStep)
        return RunStep(options.request);

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovinstaller"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kSetupTitle));
    const StepRequest request = options.request;
    CKovInstallerDlg dialog(
        [request](bool repair, bool force) {
            StepRequest r = request;
            r.repair = repair;
            r.force = force;
            return Install(r);
        },
        &CKovInstallerDlg::ShowMessageBox);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (options.startAtOnce)
        QTimer::singleShot(0, &dialog, &CKovInstallerDlg::StartInstall);
    dialog.exec();
    return dialog.ExitStatus();
}

}  // namespace kovinstaller
