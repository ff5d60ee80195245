#include "app/remote/remote_dispatch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "capture/record_file_name.h"

namespace kovaro {
namespace {

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// A path another program names: absolute (our working folder means nothing
// to it) and printable. The frame's limit keeps it within the system's.
std::optional<std::string> PathProblem(const std::string& path, const char* what)
{
    const std::string subject(what);
    if (path.empty() || path.front() != '/')
        return subject + " must be an absolute path";
    if (HasControlCharacter(path))
        return subject + " contains a control character";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RecordFileNameProblem(std::string_view name)
{
    if (name.empty())
        return "the record file name is empty";
    if (name.size() > kMaxRecordNameBytes)
        return "the record file name is longer than 240 bytes";
    if (HasControlCharacter(name))
        return "the record file name contains a control character";
    // Anything that could lead out of the record folder.
    if (!IsPlainFileName(name))
        return "the record file name must not contain a path separator or be . or ..";
    return std::nullopt;
}

std::optional<std::string> RecordFolderProblem(const std::string& folder)
{
    if (auto problem = PathProblem(folder, "the record folder"))
        return problem;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return "the record folder does not exist";
    // A recording that cannot create its file ends in a message box nobody
    // at the remote end sees: say so now.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the record folder is not writable";
    return std::nullopt;
}

std::optional<std::string> OpenFileProblem(const std::string& path)
{
    if (auto problem = PathProblem(path, "the file"))
        return problem;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return "the file does not exist";
    return std::nullopt;
}

RemoteReply Dispatch(const RemoteRequest& request, RemoteControlHandler& handler)
{
    std::optional<std::string> problem;
    switch (request.kind) {
    case RemoteKind::kHello:
        return RemoteReply::Ok();
    case RemoteKind::kRecordFileName:
        problem = RecordFileNameProblem(request.text);
        return problem ? RemoteReply::Refused(*problem) : handler.SetRecordFileName(request.text);
    case RemoteKind::kRecordFolder:
        problem = RecordFolderProblem(request.text);
        return problem ? RemoteReply::Refused(*problem) : handler.SetRecordFolder(request.text);
    case RemoteKind::kOpenFile:
        problem = OpenFileProblem(request.text);
        return problem ? RemoteReply::Refused(*problem) : handler.OpenFile(request.text);
    case RemoteKind::kStart:
        return handler.Start();
    case RemoteKind::kStop:
        return handler.Stop();
    case RemoteKind::kAutomaticExport:
        return handler.AutomaticExport();
    }
    return RemoteReply::Refused("unknown kind");
}

std::string AnswerFrame(std::string_view frame, RemoteControlHandler& handler)
{
    const ParsedRequest parsed = ParseRequest(frame);
    return ReplyLine(parsed.request ? Dispatch(*parsed.request, handler) : RemoteReply::Refused(parsed.error));
}

}  // namespace kovaro
