#include "app/qt/export_commands.h"

#include "app/command_table.h"
#include "app/qt/export_dlg.h"
#include "app/qt/frame_dialogs.h"
#include "app/qt/graph_commands.h"
#include "app/qt/kv_app.h"
#include "app/qt/live_capture.h"
#include "app/qt/main_frame.h"
#include "app/qt/stitch_file_dlg.h"
#include "export/marker_choice.h"
#include "graph/qt/graph_view.h"
#include "pd/column_table.h"

namespace kovaro {

ExportCommands::ExportCommands(CMainFrame& frame, CKvApp& app, FrameDialogs& dialogs)
    : QObject(&frame), frame_(frame), app_(app), dialogs_(dialogs)
{
}

bool ExportCommands::Run(int command)
{
    switch (command) {
    case kCmdFileExport:
        ExportDialog();
        return true;
    case kCmdFileStitch:
        StitchDialog();
        return true;
    default:
        return false;
    }
}

bool ExportCommands::ExportWindowOpen() const { return modalOpen_ || automatic_; }

CExportDlg* ExportCommands::AutomaticWindow() const { return automatic_; }

CExportDlg* ExportCommands::NewExportDialog(bool automatic)
{
    CCaptureStore& store = app_.Doc().Store();
    return new CExportDlg(
        store, frame_.Graph().View().Controller().Markers().at, automatic, columnTable, app_.Settings().vbusCurrDirReverse,
        [this](const QString& text) { dialogs_.ShowMessage(&frame_, text); },
        [this](const QString& suggested, const QString& filter, const QString& suffix) {
            return dialogs_.ChooseSaveFile(&frame_, suggested, filter, suffix);
        });
}

void ExportCommands::ExportDialog()
{
    std::unique_ptr<CExportDlg> dialog(NewExportDialog(false));
    modalOpen_ = true;
    frame_.UpdateCommandUi();
    dialogs_.RunDialog(&frame_, *dialog);
    dialog.reset();
    modalOpen_ = false;
    frame_.UpdateCommandUi();
}

void ExportCommands::StitchDialog()
{
    CStitchFileDlg dialog(
        app_.Settings().recordFileFolder, app_.Doc().Store().Path(),
        [this](const QString& text) { dialogs_.ShowMessage(&frame_, text); },
        [this](const QString& title, const QString& start) { return dialogs_.ChooseFolder(&frame_, title, start); });
    dialogs_.RunDialog(&frame_, dialog);
}

bool ExportCommands::StartAutomaticExport(QString* refusal)
{
    const auto refuse = [refusal](const char* text) {
        if (refusal)
            *refusal = QString::fromUtf8(text);
        return false;
    };
    if (automatic_)
        return refuse("the export window of an earlier request is still open");
    if (modalOpen_)
        return refuse("the Export dialog is open");
    // The worker reads the capture without its lock: a recording would grow
    // the arrays under it.
    if (frame_.Live().RecordingRunning())
        return refuse("a recording runs");
    if (!app_.Session().HasFile() || app_.Doc().Store().Path().empty())
        return refuse("there is no record file to export");
    CExportDlg* dialog = NewExportDialog(true);
    dialog->setParent(&frame_, dialog->windowFlags() | Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    automatic_ = dialog;
    // Once it has finished, its worker has ended: the capture may change again.
    connect(dialog, &QDialog::finished, this, [this] {
        automatic_ = nullptr;
        frame_.UpdateCommandUi();
    });
    frame_.UpdateCommandUi();
    dialog->show();
    // A range that does not validate leaves the window open for the user.
    dialog->StartAutomatic();
    return true;
}

}  // namespace kovaro
