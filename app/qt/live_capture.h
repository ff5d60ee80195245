#pragma once
// The frame's half that owns the analyzer: the device link, the capture
// engine with its reader thread, the one-second tick, and the commands of
// the Record, CC Register Injection and Help popups. It answers the engine's
// questions through the frame.
#include <QObject>
#include <QTimer>
#include <memory>

#include "app/command_table.h"
#include "app/record_file_settings_model.h"
#include "device/capture_engine.h"
#include "device/device_link.h"

class QDialog;

namespace kovaro {

class CKvApp;
class CMainFrame;
class FrameDialogs;

class LiveCapture : public QObject, private CaptureHost {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    LiveCapture(CMainFrame& frame, CKvApp& app, FrameDialogs& dialogs, std::unique_ptr<DeviceLink> link);
    ~LiveCapture() override;

    // Starts the reader thread and the tick.
    void Start();
    // The reader finishes an open record file and ends; the tick stops.
    void Quit();
    void Tick();

    // The enable state of the capture commands.
    void FillState(FrameState& state) const;
    // Runs a Record, CC Register Injection or Help command; false when the
    // command is not one of them.
    bool RunCommand(int command);
    // The checked state of a CC Register Injection item.
    bool Checked(int command) const;

    CaptureEngine& Engine() { return engine_; }
    DeviceLink& Link() { return *link_; }
    // The analyzer is open and its reader runs and was not asked to quit.
    bool Connected() const;
    bool RecordingRunning() const { return engine_.RecordingRunning(); }

signals:
    // VBUS crossed the presence threshold: the calibrated VBUS voltage and
    // (calibrated CC2 << 16) | calibrated CC1, in mV. Other programs are
    // told of it through this one signal.
    void vbusCrossed(quint32 vbusMv, quint32 ccMv);

private:
    // CaptureHost
    void ShowStatus(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool SaveModified() override;
    bool EditRecordFileSettings(RecordSettings& settings, std::string& baseName) override;
    void BeforeDocumentReset() override;
    void RecordFileAttached(const std::string& path) override;
    void UpdateAllViews() override;
    void RefreshViewState() override;
    void RefreshLiveReadings() override;

    // The engine follows the application's settings.
    void ApplySettings();
    bool RecordSettingsDialog();
    bool RecordFileSettingsDialog();
    void CalibrationDialog();
    void VbusDirectionDialog();
    void AboutBox();
    bool Exec(QDialog& dialog);

    CMainFrame& frame_;
    bool driverOffered_ = false;
    CKvApp& app_;
    FrameDialogs& dialogs_;
    std::unique_ptr<DeviceLink> link_;
    CaptureEngine engine_;
    // Lives as long as the frame: its values are kept between uses.
    RecordFileSettingsModel fileSettings_;
    QTimer timer_;
    bool inTick_ = false;
};

}  // namespace kovaro
