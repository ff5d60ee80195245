// The Record, CC Register Injection and Help commands of the frame, and the
// dialogs they open.
#include <QDialog>

#include "app/about_model.h"
#include "app/qt/about_dlg.h"
#include "app/qt/calibration_dlg.h"
#include "app/qt/capture_filename_dlg.h"
#include "app/qt/config_dlg.h"
#include "app/qt/frame_dialogs.h"
#include "app/qt/graph_commands.h"
#include "app/qt/kv_app.h"
#include "app/qt/live_capture.h"
#include "app/qt/main_frame.h"
#include "app/qt/vbus_current_dir_cfg.h"
#include "app/record_settings_model.h"
#include "graph/qt/graph_view.h"
#include "views/qt/kv_log_view.h"

namespace kovaro {

bool LiveCapture::Exec(QDialog& dialog) { return dialogs_.RunDialog(&frame_, dialog); }

bool LiveCapture::RunCommand(int command)
{
    if (const auto cc = CcInjectionOf(command)) {
        if (link_->IsOpen())
            link_->SetTermination(cc->line, cc->termination);
        frame_.UpdateCommandUi();
        return true;
    }
    switch (command) {
    case kCmdRecordRun:
        engine_.Run();
        break;
    case kCmdRecordStop:
        engine_.Stop();
        break;
    case kCmdRecordClear:
        engine_.Clear();
        break;
    case kCmdRecordSettings:
        RecordSettingsDialog();
        break;
    case kCmdRecordFileSettings:
        RecordFileSettingsDialog();
        break;
    case kCmdCalibration:
        CalibrationDialog();
        break;
    case kCmdVbusCurrentDirection:
        VbusDirectionDialog();
        break;
    case kCmdAbout:
        AboutBox();
        break;
    case kCmdEnterUpdateMode:
        link_->EnterUpdateMode();
        break;
    default:
        return false;
    }
    frame_.UpdateAllViews();
    return true;
}

bool LiveCapture::Checked(int command) const
{
    const auto cc = CcInjectionOf(command);
    return cc && link_->Termination(cc->line) == cc->termination;
}

bool LiveCapture::RecordSettingsDialog()
{
    CConfigDlg dialog(RecordSettingsModel::From(app_.Settings()), [this](const QString& t) {
        dialogs_.ShowMessage(&frame_, t);
    });
    if (!Exec(dialog))
        return false;
    AppSettings& settings = app_.Settings();
    dialog.Model().ApplyTo(settings);
    ApplySettings();
    if (settings.recordVbusSamplingIntervalMs != 0)
        link_->SetSamplingInterval(uint32_t(settings.recordVbusSamplingIntervalMs));
    CCaptureStore& store = app_.Doc().Store();
    std::lock_guard guard(store.Lock());
    ApplyDecodeSettings(settings, store);
    return true;
}

bool LiveCapture::RecordFileSettingsDialog()
{
    CCaptureFilenameDlg dialog(
        fileSettings_, [this](const QString& t) { dialogs_.ShowMessage(&frame_, t); }, LocalRecordTimeNow);
    if (!Exec(dialog))
        return false;
    fileSettings_ = dialog.Model();
    fileSettings_.ApplyTo(app_.Settings());
    ApplySettings();
    return true;
}

void LiveCapture::CalibrationDialog()
{
    CCalibrationDlg dialog(app_.Settings().calRatios,
                           CCalibrationDlg::Live{[this] { return link_->IsOpen(); }, [this] { return engine_.LiveRaw(); }});
    if (!Exec(dialog))
        return;
    app_.Settings().calRatios = dialog.Model().Ratios();
    ApplySettings();
}

void LiveCapture::VbusDirectionDialog()
{
    CVbusCurrentDirCfg dialog(VbusDirectionModel::From(app_.Settings()));
    if (!Exec(dialog))
        return;
    dialog.Model().ApplyTo(app_.Settings());
    frame_.LogView().RebuildList();
    frame_.Graph().View().SetCurrentReversed(app_.Settings().vbusCurrDirReverse);
    frame_.RefreshViewState();
}

void LiveCapture::AboutBox()
{
    const AboutTexts texts = AboutTextsOf(link_->FwVersionText(), link_->FwRefused(), link_->SerialText());
    CAboutDlg dialog(texts, [this] { RunCommand(kCmdEnterUpdateMode); });
    Exec(dialog);
}

}  // namespace kovaro
