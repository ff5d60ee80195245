#include "app/document_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "interop/logic_capture_file.h"

namespace kovaro {

namespace {

// The system's word for why a record file cannot be read, with its path, so
// that the user sees which file it was and what is wrong with it.
std::string UnreadableReason(const std::string& path)
{
    errno = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return path;
    }
    return path + ": " + std::strerror(errno);
}

}  // namespace

void RecentFiles::Add(const std::string& path)
{
    if (path.empty())
        return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > capacity_)
        paths_.resize(capacity_);
}

void RecentFiles::Remove(const std::string& path) { paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end()); }

void RecentFiles::Load(const SettingsBackend& backend)
{
    paths_.clear();
    for (size_t i = 1; i <= capacity_; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%zu", i);
        const auto path = backend.ReadString(key);
        if (path && !path->empty() && std::find(paths_.begin(), paths_.end(), *path) == paths_.end())
            paths_.push_back(*path);
    }
}

void RecentFiles::Save(SettingsBackend& backend) const
{
    for (size_t i = 1; i <= capacity_; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%zu", i);
        backend.WriteString(key, i <= paths_.size() ? paths_[i - 1] : std::string());
    }
}

namespace {

// The title, the recent list and the save target compare and outlive the
// working folder the program was started in: keep them absolute.
std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

std::string DocumentSession::OpenFolder(const std::string& recordFolder) const
{
    const std::string& last = !path_.empty() ? path_ : recent_.Paths().empty() ? std::string() : recent_.Paths().front();
    if (last.empty())
        return recordFolder;
    return std::filesystem::path(last).parent_path().string();
}

DocumentSession::~DocumentSession() { DropConverted(); }

void DocumentSession::DropConverted()
{
    if (converted_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(converted_, ignored);
    converted_.clear();
}

void DocumentSession::New()
{
    if (deleteContents_)
        deleteContents_();
    doc_.DeleteContents();
    doc_.modified = false;
    path_.clear();
    writtenCopy_.clear();
    followsRecording_ = false;
    DropConverted();
}

void DocumentSession::BeginRecording()
{
    New();
    followsRecording_ = true;
}

void DocumentSession::FollowRecordFile(const std::string& path)
{
    path_ = AbsolutePath(path);
    writtenCopy_.clear();
    recent_.Add(path_);
}

bool DocumentSession::Open(const std::string& given)
{
    const std::string path = AbsolutePath(given);
    if (deleteContents_)
        deleteContents_();
    writtenCopy_.clear();
    followsRecording_ = false;
    openError_.clear();
    DropConverted();
    auto fail = [&] {
        doc_.DeleteContents();
        doc_.modified = false;
        path_.clear();
        recent_.Remove(path);
        recent_.Remove(given);  // an entry written before names were kept absolute
        return false;
    };
    if (interop::IsLogicCaptureFile(path)) {
        doc_.DeleteContents();
        const std::string record = interop::ConvertedRecordPath();
        const auto imported = interop::ImportCapture(path, {}, record);
        openError_ = imported.error;
        if (!imported || !doc_.OpenDocument(record)) {
            std::error_code ignored;
            std::filesystem::remove(record, ignored);
            return fail();
        }
        converted_ = record;
        path_.clear();
        recent_.Add(path);
        return true;
    }
    if (!doc_.OpenDocument(path)) {
        openError_ = UnreadableReason(path);
        return fail();
    }
    path_ = path;
    recent_.Add(path);
    return true;
}

bool DocumentSession::Save(const std::string& given)
{
    if (!HasFile() || given.empty())
        return false;
    const std::string target = AbsolutePath(given);
    const bool copyIsCurrent = target == writtenCopy_ && target != doc_.Store().Path() && !doc_.markersChanged;
    const std::optional<GraphMarkers> graph = graphMarkers_ ? std::optional(graphMarkers_()) : std::nullopt;
    if (!copyIsCurrent && !doc_.SaveDocument(target, graph))
        return false;
    doc_.modified = false;
    writtenCopy_ = target;
    path_ = target;
    recent_.Add(target);
    return true;
}

}  // namespace kovaro
