// The frame behind the control socket: requests run as the frame's own
// commands with their enable rules on a simulated analyzer, the frame's
// connection-state signal reaches the clients, and a handed-over file opens.
#include <QCoreApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "app/qt/export_commands.h"
#include "app/qt/export_dlg.h"
#include "app/qt/live_capture.h"
#include "app/qt/remote_control.h"
#include "app/remote/socket_path.h"
#include "device/device_choice.h"
#include "gui_fixture.h"
#include "raw_client.h"

namespace kovaro::testing {
namespace {

class RemoteFrameTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app_.reset();
        folder_ = (dir_.path() + "/rec").toStdString();
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_));
        std::string error;
        auto link = OpenDeviceByName("sim:spr", error);
        ASSERT_TRUE(link) << error;
        app_ = std::make_unique<CKvApp>(section_, recent_, (dir_.path() + "/Documents/QTX5R8").toStdString(),
                                        &dialogs_);
        frame_ = &app_->Init(std::move(link));
        remote_ = std::make_unique<RemoteControl>(*frame_);
    }
    void TearDown() override
    {
        remote_.reset();
        FrameTest::TearDown();
        qunsetenv("XDG_RUNTIME_DIR");
    }
    // Ticks until `done` holds, for at most 30 s.
    template <typename F>
    bool TickUntil(F done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) {
            frame_->Live().Tick();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        return done();
    }

    std::string folder_;
    std::string runtime_ = (dir_.path() + "/run").toStdString();
    std::unique_ptr<RemoteControl> remote_;
};

TEST_F(RemoteFrameTest, ARecordingNamedPlacedStartedAndStoppedFromOutside)
{
    FrameRemoteHandler handler(*frame_);
    EXPECT_EQ(handler.Start().error, FrameRemoteHandler::kNoNameText);
    EXPECT_TRUE(handler.SetRecordFileName("outside").ok);
    EXPECT_TRUE(handler.SetRecordFolder(folder_).ok);
    EXPECT_EQ(handler.Start().error, FrameRemoteHandler::kNoAnalyzerText) << "the link opens at the first tick";
    ASSERT_TRUE(TickUntil([&] { return frame_->Live().Connected(); }));

    const RemoteReply started = handler.Start();
    ASSERT_TRUE(started.ok) << started.error;
    EXPECT_TRUE(frame_->Live().RecordingRunning());
    // The handed-over name needs no Record File Settings dialog.
    EXPECT_TRUE(dialogs_.dialogsShown.isEmpty());
    EXPECT_EQ(handler.Start().error, FrameRemoteHandler::kRecordingText);
    const QString other = Simulate("spr", "other.kvr");
    EXPECT_EQ(handler.OpenFile(other.toStdString()).error, FrameRemoteHandler::kRecordingText);

    EXPECT_TRUE(handler.Stop().ok);
    ASSERT_TRUE(TickUntil([&] { return !frame_->Live().Engine().Recording(); }));
    EXPECT_TRUE(std::filesystem::file_size(folder_ + "/outside.kvr") > 128);
    // Stop forgot the name and the folder.
    EXPECT_EQ(handler.Start().error, FrameRemoteHandler::kNoNameText);
    EXPECT_TRUE(frame_->Live().Engine().HandedOverFolder().empty());
}

TEST_F(RemoteFrameTest, AnAutomaticExportKeepsTheDocumentAndASecondOneIsRefused)
{
    FrameRemoteHandler handler(*frame_);
    EXPECT_EQ(handler.AutomaticExport().error, "there is no record file to export");
    const QString capture = Simulate("spr", "exported.kvr");
    ASSERT_TRUE(handler.OpenFile(capture.toStdString()).ok);
    ASSERT_TRUE(TickUntil([&] { return frame_->Live().Connected(); }));
    ASSERT_TRUE(handler.SetRecordFileName("during").ok);

    const RemoteReply started = handler.AutomaticExport();
    ASSERT_TRUE(started.ok) << started.error;
    QPointer<CExportDlg> window = frame_->Export().AutomaticWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(handler.AutomaticExport().error, "the export window of an earlier request is still open");
    // Nothing may replace the document or start recording into it meanwhile.
    EXPECT_EQ(handler.OpenFile(capture.toStdString()).error, FrameRemoteHandler::kExportRunsText);
    EXPECT_EQ(handler.Start().error, FrameRemoteHandler::kExportRunsText);

    ASSERT_TRUE(TickUntil([&] { return window.isNull(); }));
    const std::string csv = (dir_.path() + "/exported_export.csv").toStdString();
    EXPECT_TRUE(std::filesystem::exists(csv)) << csv;
    EXPECT_TRUE(handler.Stop().ok);
}

TEST_F(RemoteFrameTest, AHandedOverFileOpensInTheWindow)
{
    FrameRemoteHandler handler(*frame_);
    const QString path = Simulate("spr", "handed.kvr");
    ASSERT_TRUE(handler.OpenFile(path.toStdString()).ok);
    EXPECT_EQ(app_->Doc().Store().PacketCount(), 14u);
    EXPECT_TRUE(frame_->windowTitle().contains("handed")) << frame_->windowTitle().toStdString();
}

TEST_F(RemoteFrameTest, TheFramesConnectionStateReachesEveryClient)
{
    QString error;
    ASSERT_TRUE(remote_->Listen(error)) << error.toStdString();
    std::string why;
    const std::optional<std::string> path = RemoteSocketPath(false, why);
    ASSERT_EQ(path, runtime_ + "/QTX5R8App") << why;
    RawClient first(*path), second(*path);
    for (RawClient* client : {&first, &second}) {
        client->Send("{\"kind\":0}\n");
        EXPECT_EQ(client->Receive(2000), "{\"ok\":true}\n");
    }
    emit frame_->Live().vbusCrossed(5012, (210u << 16) | 1680u);
    for (RawClient* client : {&first, &second})
        EXPECT_EQ(client->Receive(2000), EventLine({5012, (210u << 16) | 1680u}));
}

}  // namespace
}  // namespace kovaro::testing
