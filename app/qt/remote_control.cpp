#include "app/qt/remote_control.h"

#include <QAction>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/command_table.h"
#include "app/qt/live_capture.h"
#include "app/qt/main_frame.h"
#include "app/remote/remote_client.h"
#include "app/remote/socket_path.h"

namespace kovaro {

RemoteReply FrameRemoteHandler::SetRecordFileName(const std::string& name)
{
    frame_.Live().Engine().SetHandedOverFileName(name);
    return RemoteReply::Ok();
}

RemoteReply FrameRemoteHandler::SetRecordFolder(const std::string& folder)
{
    frame_.Live().Engine().SetHandedOverFolder(folder);
    return RemoteReply::Ok();
}

bool FrameRemoteHandler::CommandEnabled(int command)
{
    frame_.UpdateCommandUi();
    const QAction* action = frame_.Action(command);
    return action && action->isEnabled();
}

RemoteReply FrameRemoteHandler::OpenFile(const std::string& path)
{
    // Open follows its menu item's rule, for other programs too.
    if (frame_.Live().RecordingRunning())
        return RemoteReply::Refused(kRecordingText);
    if (!CommandEnabled(kCmdFileOpen))
        return RemoteReply::Refused(kExportRunsText);
    if (!frame_.OpenDocument(QString::fromStdString(path)))
        return RemoteReply::Refused(kNotOpenedText);
    // The user double-clicked a file: the window that shows it comes forward.
    frame_.showNormal();
    frame_.raise();
    frame_.activateWindow();
    return RemoteReply::Ok();
}

RemoteReply FrameRemoteHandler::Start()
{
    LiveCapture& live = frame_.Live();
    CaptureEngine& engine = live.Engine();
    if (engine.HandedOverFileName().empty())
        return RemoteReply::Refused(kNoNameText);
    if (live.RecordingRunning())
        return RemoteReply::Refused(kRecordingText);
    if (!engine.CanRun())
        return RemoteReply::Refused(kNoAnalyzerText);
    if (!CommandEnabled(kCmdRecordRun))
        return RemoteReply::Refused(kExportRunsText);
    const bool started = engine.Run();
    frame_.UpdateAllViews();
    return started ? RemoteReply::Ok() : RemoteReply::Refused(kNotStartedText);
}

RemoteReply FrameRemoteHandler::Stop()
{
    LiveCapture& live = frame_.Live();
    live.Engine().SetHandedOverFileName({});
    live.Engine().SetHandedOverFolder({});
    if (live.Engine().CanStop())
        live.RunCommand(kCmdRecordStop);
    return RemoteReply::Ok();
}

RemoteReply FrameRemoteHandler::AutomaticExport()
{
    QString refusal;
    if (frame_.StartAutomaticExport(&refusal))
        return RemoteReply::Ok();
    return RemoteReply::Refused(refusal.toStdString());
}

RemoteControl::RemoteControl(CMainFrame& frame) : handler_(frame), server_(handler_)
{
    QObject::connect(&frame.Live(), &LiveCapture::vbusCrossed, &server_,
                     [this](quint32 vbusMv, quint32 ccMv) { server_.Broadcast({vbusMv, ccMv}); });
}

bool RemoteControl::Listen(QString& error)
{
    std::string why;
    const std::optional<std::string> path = RemoteSocketPath(true, why);
    if (!path) {
        error = QString::fromStdString(why);
        return false;
    }
    return server_.Listen(QString::fromStdString(*path), error);
}

std::optional<int> HandCommandLineFileOver(const AppCommandLine& line)
{
    if (line.newWindow || line.file.empty())
        return std::nullopt;
    // The running one has its own working folder.
    std::error_code failed;
    const std::string path = std::filesystem::absolute(line.file, failed).lexically_normal().string();
    if (failed)
        return std::nullopt;
    std::string why;
    switch (HandFileToRunningKovaro(path, why)) {
    case HandOverResult::kHandedOver:
        return 0;
    case HandOverResult::kRefused:
        std::fprintf(stderr, "kovaro: the running Kovaro did not open %s: %s\n", path.c_str(), why.c_str());
        return 1;
    case HandOverResult::kNoneRunning:
        break;
    }
    return std::nullopt;
}

}  // namespace kovaro
