#include "app/qt/live_capture.h"

#include "app/qt/kv_app.h"
#include "app/qt/main_frame.h"
#include "app/record_settings_of.h"
#include "views/qt/kv_ctrl_view.h"

namespace kovaro {

LiveCapture::LiveCapture(CMainFrame& frame, CKvApp& app, FrameDialogs& dialogs, std::unique_ptr<DeviceLink> link)
    : frame_(frame),
      app_(app),
      dialogs_(dialogs),
      link_(std::move(link)),
      engine_(*link_, app.Doc(), *this),
      fileSettings_(app.Settings(), app.DefaultRecordFolder())
{
    // The reader thread must not wait on the user interface: the values
    // travel as a queued call.
    engine_.SetVbusCrossingCallback([this](uint32_t vbusMv, uint32_t ccMv) {
        QMetaObject::invokeMethod(
            this, [this, vbusMv, ccMv] { emit vbusCrossed(vbusMv, ccMv); }, Qt::QueuedConnection);
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &LiveCapture::Tick);
}

LiveCapture::~LiveCapture() { Quit(); }

void LiveCapture::Start()
{
    ApplySettings();
    engine_.Start();
    timer_.start();
}

void LiveCapture::Quit()
{
    timer_.stop();
    engine_.Quit();
}

void LiveCapture::ApplySettings()
{
    engine_.Settings() = RecordSettingsOf(app_.Settings());
    engine_.SetCalibration(app_.Settings().calRatios);
}

void LiveCapture::Tick()
{
    // A message box of the tick runs a nested event loop; the next tick
    // waits until it is dismissed.
    if (inTick_)
        return;
    inTick_ = true;
    engine_.Tick();
    // The first tick asks about the driver once the link has had its try.
    if (!driverOffered_) {
        driverOffered_ = true;
        frame_.OfferDriverInstall(link_->IsOpen());
    }
    inTick_ = false;
}

bool LiveCapture::Connected() const
{
    return link_->IsOpen() && engine_.ReaderAlive();
}

void LiveCapture::FillState(FrameState& state) const
{
    state.recording = link_->IsOpen() && engine_.RecordingRunning();
    state.canRun = engine_.CanRun();
    state.canStop = engine_.CanStop();
    state.canClear = engine_.CanClear();
    state.analyzerOpen = link_->IsOpen();
}

void LiveCapture::ShowStatus(const std::string& text) { frame_.ShowCaptureStatus(text); }
void LiveCapture::ShowMessage(const std::string& text) { frame_.ShowMessage(text); }
void LiveCapture::BeginWaitCursor() { frame_.BeginWaitCursor(); }
void LiveCapture::EndWaitCursor() { frame_.EndWaitCursor(); }
bool LiveCapture::SaveModified() { return frame_.SaveModified(); }
void LiveCapture::BeforeDocumentReset() { app_.Session().BeginRecording(); }

void LiveCapture::RecordFileAttached(const std::string& path)
{
    app_.Session().FollowRecordFile(path);
    frame_.ShowDocumentName();
}
void LiveCapture::UpdateAllViews() { frame_.UpdateAllViews(); }
void LiveCapture::RefreshViewState() { frame_.RefreshViewState(); }

void LiveCapture::RefreshLiveReadings()
{
    frame_.CtrlView().Refresh(Connected(), engine_.LiveCal(), &app_.Doc().Store().Statistics());
    // The reader sets its flags on its own time: a recording that started or
    // ended since the last view update shows in the commands by the next tick.
    frame_.UpdateCommandUi();
}

bool LiveCapture::EditRecordFileSettings(RecordSettings& settings, std::string& baseName)
{
    if (!RecordFileSettingsDialog())
        return false;
    settings = RecordSettingsOf(app_.Settings());
    baseName = fileSettings_.BaseName();
    return true;
}

}  // namespace kovaro
