#pragma once
// What a request may hand over, and the side that carries requests out. The
// server checks every text here before the handler sees it, so a handler
// only ever gets a plain file name, an existing writable folder or an
// existing file.
#include <optional>
#include <string>
#include <string_view>

#include "app/remote/remote_protocol.h"

namespace kovaro {

// Carries out checked requests; each answer goes back to the client.
class RemoteControlHandler {
public:
    virtual ~RemoteControlHandler() = default;
    virtual RemoteReply SetRecordFileName(const std::string& name) = 0;
    virtual RemoteReply SetRecordFolder(const std::string& folder) = 0;
    virtual RemoteReply OpenFile(const std::string& path) = 0;
    virtual RemoteReply Start() = 0;
    virtual RemoteReply Stop() = 0;
    virtual RemoteReply AutomaticExport() = 0;
};

// Longest handed-over file name: room for the "_NNNN" of later files and
// the extension within the file system's 255 bytes.
inline constexpr size_t kMaxRecordNameBytes = 240;

// Why a text cannot be used, or nothing when it can.
std::optional<std::string> RecordFileNameProblem(std::string_view name);
std::optional<std::string> RecordFolderProblem(const std::string& folder);
std::optional<std::string> OpenFileProblem(const std::string& path);

RemoteReply Dispatch(const RemoteRequest& request, RemoteControlHandler& handler);
// One frame (without its newline) in, the reply line out.
std::string AnswerFrame(std::string_view frame, RemoteControlHandler& handler);

}  // namespace kovaro
