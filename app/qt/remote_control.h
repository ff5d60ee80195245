#pragma once
// External control of the main frame: the requests of other programs carried
// out as the frame's own commands, and the frame's connection-state changes
// sent to them, over the control socket of this user.
#include <QString>
#include <optional>

#include "app/app_command_line.h"
#include "app/qt/remote_server.h"

namespace kovaro {

class CMainFrame;

// Each request as the menu command it stands for, with the frame's enable
// rules; what cannot be done now is refused with the reason.
class FrameRemoteHandler : public RemoteControlHandler {
public:
    explicit FrameRemoteHandler(CMainFrame& frame) : frame_(frame) {}

    RemoteReply SetRecordFileName(const std::string& name) override;
    RemoteReply SetRecordFolder(const std::string& folder) override;
    RemoteReply OpenFile(const std::string& path) override;
    RemoteReply Start() override;
    RemoteReply Stop() override;
    RemoteReply AutomaticExport() override;

    static constexpr char kNoNameText[] = "no record file name was handed over";
    static constexpr char kNoAnalyzerText[] = "no analyzer is connected";
    static constexpr char kRecordingText[] = "a recording is running";
    static constexpr char kNotStartedText[] = "the recording did not start";
    static constexpr char kNotOpenedText[] = "the file was not opened";
    static constexpr char kExportRunsText[] = "an export window is working on the document";

private:
    // Whether the frame's menu offers the command now.
    bool CommandEnabled(int command);

    CMainFrame& frame_;
};

class RemoteControl {
public:
    explicit RemoteControl(CMainFrame& frame);

    // Listens at this user's control socket; false with `error` set when no
    // private folder can be had or another Kovaro answers there.
    bool Listen(QString& error);
    RemoteServer& Server() { return server_; }

private:
    FrameRemoteHandler handler_;
    RemoteServer server_;
};

// A file named on the command line goes to the Kovaro already running, as
// desktop users expect of a second start, unless a new window is asked for.
// The exit status when this process has nothing more to do, else nothing.
std::optional<int> HandCommandLineFileOver(const AppCommandLine& line);

}  // namespace kovaro
