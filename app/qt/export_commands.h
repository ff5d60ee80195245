#pragma once
// The frame's File > Export... and File > Stitch Record Files, and the
// automatic export other programs ask for: the export window opens on the
// current capture without questions, writes the default CSV and closes.
#include <QObject>
#include <QPointer>

class QString;

namespace kovaro {

class CExportDlg;
class CKvApp;
class CMainFrame;
class FrameDialogs;

class ExportCommands : public QObject {
    Q_OBJECT
public:
    ExportCommands(CMainFrame& frame, CKvApp& app, FrameDialogs& dialogs);

    // True when the command is one of these; it has then run.
    bool Run(int command);
    // Opens the automatic export window and starts it. False, with a short
    // reason in `refusal`, when there is nothing to export or an export
    // window is still open (its export would be cut short by a second one).
    bool StartAutomaticExport(QString* refusal);
    // While an export window is open, the capture must stay as it is.
    bool ExportWindowOpen() const;
    CExportDlg* AutomaticWindow() const;

private:
    void ExportDialog();
    void StitchDialog();
    CExportDlg* NewExportDialog(bool automatic);

    CMainFrame& frame_;
    CKvApp& app_;
    FrameDialogs& dialogs_;
    bool modalOpen_ = false;
    QPointer<CExportDlg> automatic_;
};

}  // namespace kovaro
