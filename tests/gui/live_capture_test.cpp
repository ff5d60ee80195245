// The frame on a simulated analyzer: the tick, the capture commands and
// their enabling, the control panel, the dialogs, and what reaches the disk.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QThread>
#include <QToolButton>
#include <filesystem>

#include "app/qt/graph_commands.h"
#include "app/qt/live_capture.h"
#include "device/capture_status_text.h"
#include "device/device_choice.h"
#include "device/simulated_link.h"
#include "graph/qt/graph_view.h"
#include "gui_fixture.h"
#include "views/qt/kv_ctrl_view.h"
#include "views/qt/kv_log_view.h"

namespace kovaro::testing {
namespace {

// Header and calibration block before the stream.
constexpr uint64_t kLeadingBytes = 128;

class LiveFrameTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app_.reset();
        folder_ = dir_.path() + "/rec";
        ASSERT_TRUE(QDir().mkpath(folder_));
        section_.WriteString("RecordFileFolder", folder_.toStdString());
        section_.WriteInteger("RecordDoNotAskAgain", 1);
    }

    void Start(const char* device = "sim:long")
    {
        std::string error;
        auto link = OpenDeviceByName(device, error);
        ASSERT_TRUE(link) << error;
        sim_ = dynamic_cast<SimulatedLink*>(link.get());
        app_ = std::make_unique<CKvApp>(section_, recent_, (dir_.path() + "/Documents/QTX5R8").toStdString(),
                                        &dialogs_);
        frame_ = &app_->Init(std::move(link));
    }

    LiveCapture& Live() { return frame_->Live(); }
    QString Status() const { return frame_->statusBar()->currentMessage(); }
    bool Enabled(int command) const { return frame_->Action(command)->isEnabled(); }
    QString Panel(int control) const { return frame_->CtrlView().Text(control); }
    bool PanelEnabled(int control) const { return frame_->CtrlView().Control(control)->isEnabled(); }

    // Lets the simulated analyzer stream for `ms` while the window stays responsive.
    static void Pump(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
    }
    // Ticks until the recording has ended and its file is in the document.
    void StopAndSettle()
    {
        QElapsedTimer t;
        t.start();
        // Generous: a loaded machine may starve the reader thread for a while.
        while (Live().Engine().Recording() && t.elapsed() < 30000)
            Pump(20);
        ASSERT_FALSE(Live().Engine().Recording());
        Live().Tick();
        Live().Tick();
    }
    static uint64_t FileSize(const std::string& path) { return std::filesystem::file_size(path); }

    QString folder_;
    SimulatedLink* sim_ = nullptr;
};

TEST_F(LiveFrameTest, RecordsLiveAndTheFileHoldsTheSamePackets)
{
    Start();
    EXPECT_EQ(Status(), "Ready");
    Live().Tick();
    EXPECT_EQ(Status(), kConnectedText);
    EXPECT_TRUE(Enabled(kCmdRecordRun));
    EXPECT_FALSE(Enabled(kCmdRecordStop));
    EXPECT_TRUE(PanelEnabled(CKvCtrlView::kRun));
    EXPECT_FALSE(PanelEnabled(CKvCtrlView::kPause));
    Pump(300);
    Live().Tick();
    EXPECT_TRUE(Panel(CKvCtrlView::kVbusVoltage).endsWith(" [V]")) << Panel(CKvCtrlView::kVbusVoltage).toStdString();

    frame_->Action(kCmdRecordRun)->trigger();
    ASSERT_TRUE(Live().Engine().Recording());
    for (int id : {kCmdRecordRun, kCmdFileNew, kCmdFileOpen, kCmdRecordSettings, kCmdRecordFileSettings,
                   kCmdCalibration})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kCmdRecordStop));
    EXPECT_TRUE(Enabled(kCmdVbusCurrentDirection));
    EXPECT_FALSE(PanelEnabled(CKvCtrlView::kRun));
    EXPECT_TRUE(PanelEnabled(CKvCtrlView::kPause));

    Pump(1100);
    Live().Tick();
    const int firstRows = frame_->LogView().Model().RowCount();
    Pump(1100);
    Live().Tick();
    EXPECT_TRUE(Status().startsWith("Capturing... ")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("[PD Packets=")) << Status().toStdString();
    EXPECT_GT(frame_->LogView().Model().RowCount(), firstRows);
    EXPECT_GT(firstRows, 0);
    EXPECT_TRUE(PanelEnabled(CKvCtrlView::kClear));
    EXPECT_TRUE(Panel(CKvCtrlView::kPeak).startsWith("Peak VBUS Power\n")) << Panel(CKvCtrlView::kPeak).toStdString();

    static_cast<QToolButton*>(frame_->CtrlView().Control(CKvCtrlView::kPause))->click();
    EXPECT_FALSE(Live().Engine().RecordingRunning());  // the stop is requested at once
    // and shows at once, while the reader still writes the file out
    EXPECT_FALSE(PanelEnabled(CKvCtrlView::kPause));
    EXPECT_FALSE(Enabled(kCmdRecordStop));
    StopAndSettle();
    EXPECT_EQ(Status(), kConnectedText);
    EXPECT_TRUE(Enabled(kCmdRecordRun));
    EXPECT_TRUE(Enabled(kCmdFileSaveAs));  // the recording can be kept under another name

    const std::string path = Live().Engine().RecordFilePath(1);
    EXPECT_EQ(FileSize(path), kLeadingBytes + Live().Engine().BytesWritten());
    // The document is the record file now: the title and the recent list name it.
    EXPECT_EQ(frame_->windowTitle().toStdString(), FrameTitle(path));
    ASSERT_FALSE(app_->Session().Recent().Paths().empty());
    EXPECT_EQ(app_->Session().Recent().Paths().front(), path);
    CKvDoc reread;
    ASSERT_TRUE(reread.OpenDocument(path));
    const CCaptureStore& live = app_->Doc().Store();
    ASSERT_GT(live.PacketCount(), 0u);
    ASSERT_EQ(reread.Store().PacketCount(), live.PacketCount());
    for (size_t i = 0; i < live.PacketCount(); ++i) {
        EXPECT_EQ(reread.Store().PacketAt(i)->relTimeUs, live.PacketAt(i)->relTimeUs) << i;
        EXPECT_EQ(reread.Store().PacketAt(i)->msgBytes, live.PacketAt(i)->msgBytes) << i;
    }
    EXPECT_EQ(reread.Store().SampleCount(), live.SampleCount());
}

// The graph refits as a recording's ranges grow: following the newest sample
// must see the wider ranges before the update takes them over.
TEST_F(LiveFrameTest, TheGraphRefitsToTheRangesOfAGrowingRecording)
{
    Start("sim:spr");
    ASSERT_TRUE(app_->Settings().graphAutoScroll);
    Live().Tick();
    Pump(300);
    Live().Tick();
    frame_->Action(kCmdRecordRun)->trigger();
    ASSERT_TRUE(Live().Engine().Recording());
    const GraphModel& graph = frame_->Graph().View().Model();
    for (int tick = 0; tick < 3; ++tick) {
        Pump(1100);
        Live().Tick();
    }
    const CCaptureStore& store = app_->Doc().Store();
    ASSERT_GT(store.Statistics().maxVoltage, 5000);
    const GraphViewState& s = graph.State();
    EXPECT_EQ(s.voltMax, store.Statistics().maxVoltage);
    const int32_t share = graph.Geometry().plotHeight / 3;
    EXPECT_FLOAT_EQ(s.voltScale, float(share) * 0.6f / float(s.voltMax - s.voltMin));
    EXPECT_FLOAT_EQ(s.currScale, float(share) * 0.6f / float(s.currMax - s.currMin));
    EXPECT_FLOAT_EQ(s.wattScale, float(share) * 0.6f / float(s.wattMax - s.wattMin));
    const int64_t newest = store.DisplayTime(store.SampleAt(store.SampleCount() - 1)->relTimeUs);
    EXPECT_GE(newest, s.viewStart);
    EXPECT_LE(newest, s.viewEnd);
}

TEST_F(LiveFrameTest, ClosingWhileRecordingFinishesTheFile)
{
    Start();
    Live().Tick();
    frame_->Action(kCmdRecordRun)->trigger();
    Pump(1200);
    frame_->close();
    EXPECT_FALSE(Live().Engine().ReaderAlive());
    const std::string path = Live().Engine().RecordFilePath(1);
    EXPECT_GT(Live().Engine().BytesWritten(), 0u);
    EXPECT_EQ(FileSize(path), kLeadingBytes + Live().Engine().BytesWritten());
    CKvDoc reread;
    ASSERT_TRUE(reread.OpenDocument(path));
    EXPECT_GT(reread.Store().PacketCount(), 0u);
}

TEST_F(LiveFrameTest, UnpluggingStopsTheRecordingAndRunWorksAgainAfterReplugging)
{
    Start();
    Live().Tick();
    frame_->Action(kCmdRecordRun)->trigger();
    Pump(800);
    sim_->Unplug();
    Live().Tick();
    StopAndSettle();
    EXPECT_EQ(Status(), kDisconnectedText);
    EXPECT_FALSE(Enabled(kCmdRecordRun));
    EXPECT_FALSE(PanelEnabled(CKvCtrlView::kRun));
    EXPECT_EQ(Panel(CKvCtrlView::kVbusVoltage), "");
    const std::string path = Live().Engine().RecordFilePath(1);
    EXPECT_EQ(FileSize(path), kLeadingBytes + Live().Engine().BytesWritten());
    CKvDoc reread;
    EXPECT_TRUE(reread.OpenDocument(path));

    sim_->Replug();
    Live().Tick();
    EXPECT_EQ(Status(), kConnectedText);
    EXPECT_TRUE(Enabled(kCmdRecordRun));
}

TEST_F(LiveFrameTest, AnUnwritableFolderStopsRunWithTheMessageAndTheFileDialog)
{
    section_.WriteString("RecordFileFolder", (dir_.path() + "/missing/folder").toStdString());
    Start();
    Live().Tick();
    frame_->Action(kCmdRecordRun)->trigger();
    EXPECT_FALSE(Live().Engine().Recording());
    ASSERT_FALSE(dialogs_.messages.isEmpty());
    EXPECT_EQ(dialogs_.messages.back(), kCreateRecordFileErrorText);
    EXPECT_EQ(dialogs_.dialogsShown, QStringList{"346"});
    EXPECT_TRUE(Enabled(kCmdRecordRun));
}

TEST_F(LiveFrameTest, VbusCrossingReachesTheHook)
{
    Start();
    quint32 vbus = 0;
    int crossings = 0;
    QObject::connect(&Live(), &LiveCapture::vbusCrossed, [&](quint32 mv, quint32) {
        vbus = mv;
        ++crossings;
    });
    Live().Tick();
    Pump(500);
    EXPECT_EQ(crossings, 1);
    EXPECT_GT(vbus, 4000u);
}

TEST_F(LiveFrameTest, RunAsksForTheFileNameUnlessToldNotTo)
{
    section_.WriteInteger("RecordDoNotAskAgain", 0);
    Start();
    Live().Tick();
    dialogs_.onDialog = [](QDialog&) { return false; };
    frame_->Action(kCmdRecordRun)->trigger();
    EXPECT_FALSE(Live().Engine().Recording());  // cancelled

    QString preview;
    dialogs_.onDialog = [&](QDialog& dialog) {
        auto* caption = dialog.findChild<QLineEdit*>("1074");
        caption->setText("bench");
        emit caption->textEdited("bench");
        caption->setText("bench/");
        emit caption->textEdited("bench/");  // refused: the caption stays
        preview = dialog.findChild<QLabel*>("1075")->text();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    frame_->Action(kCmdRecordRun)->trigger();
    EXPECT_EQ(preview, "bench.kvr");
    ASSERT_TRUE(Live().Engine().Recording());
    EXPECT_EQ(std::filesystem::path(Live().Engine().RecordFilePath(1)).filename(), "bench.kvr");
    EXPECT_EQ(app_->Settings().recordFileCaption, "bench");
    frame_->Action(kCmdRecordStop)->trigger();
    StopAndSettle();
}

TEST_F(LiveFrameTest, SettingsDialogsStoreWhatWasConfirmed)
{
    Start();
    Live().Tick();
    Pump(300);
    dialogs_.onDialog = [](QDialog& dialog) {
        auto* interval = dialog.findChild<QComboBox*>("1009");
        EXPECT_EQ(interval->currentText(), "10ms");
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("1006")->isReadOnly());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("1006")->text(), "99999");
        interval->setCurrentIndex(5);
        dialog.accept();
        return true;
    };
    frame_->Action(kCmdRecordSettings)->trigger();
    EXPECT_EQ(app_->Settings().recordVbusSamplingIntervalMs, 20);

    dialogs_.onDialog = [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QLabel*>("1130")->text().isEmpty());
        auto* input = dialog.findChild<QLineEdit*>("1087");
        const int raw = dialog.findChild<QLabel*>("1130")->text().split(' ').value(0).toInt();
        EXPECT_GT(raw, 0);
        input->setText(QString::number(raw * 2));
        dialog.findChild<QPushButton*>("1129")->click();
        EXPECT_EQ(dialog.findChild<QLabel*>("1137")->text(), "Calibration ratio : 2.0000");
        dialog.accept();
        return true;
    };
    frame_->Action(kCmdCalibration)->trigger();
    EXPECT_EQ(app_->Settings().calRatios[kCalVbusMv], 2000000);
    EXPECT_EQ(app_->Settings().calRatios[kCalVbusMa], 1000000);

    dialogs_.onDialog = [](QDialog& dialog) {
        dialog.findChild<QToolButton*>("1121")->click();
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("1124")->isChecked());
        dialog.accept();
        return true;
    };
    frame_->Action(kCmdVbusCurrentDirection)->trigger();
    EXPECT_TRUE(app_->Settings().vbusCurrDirReverse);
    EXPECT_EQ(dialogs_.dialogsShown, (QStringList{"335", "353", "351"}));
}

TEST_F(LiveFrameTest, AboutBoxAndCcInjection)
{
    Start();
    dialogs_.onDialog = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("firmware")->text(), "Not Connected");
        return true;
    };
    frame_->Action(kCmdAbout)->trigger();
    Live().Tick();
    dialogs_.onDialog = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("firmware")->text(), "FW Ver : 1.03");
        EXPECT_EQ(dialog.findChild<QLabel*>("serial")->text(), "Serial Number : 53494D554C41544F52303031");
        EXPECT_TRUE(dialog.findChild<QPushButton*>("updateMode")->isEnabled());
        return true;
    };
    frame_->Action(kCmdAbout)->trigger();

    EXPECT_TRUE(frame_->Action(32900)->isChecked());  // CC1 None after opening
    EXPECT_TRUE(frame_->Action(32906)->isChecked());  // CC2 None
    frame_->Action(32904)->trigger();                 // CC1 Rd
    EXPECT_TRUE(frame_->Action(32904)->isChecked());
    EXPECT_FALSE(frame_->Action(32900)->isChecked());
    EXPECT_TRUE(frame_->Action(32906)->isChecked());
}

}  // namespace
}  // namespace kovaro::testing
