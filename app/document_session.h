#pragma once
// The document as the frame's file commands see it: the path the title shows,
// open, new and save with the rules of the record file, and the list of
// recent files.
#include <functional>
#include <string>
#include <vector>

#include "app/settings_backend.h"
#include "capture/kv_doc.h"

namespace kovaro {

class RecentFiles {
public:
    explicit RecentFiles(size_t capacity) : capacity_(capacity) {}
    // Moves the path to the front; the oldest falls off beyond the capacity.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

    // Keys "File1" to "FileN" of their own section; empty or foreign values are skipped.
    void Load(const SettingsBackend& backend);
    void Save(SettingsBackend& backend) const;

private:
    size_t capacity_;
    std::vector<std::string> paths_;
};

class DocumentSession {
public:
    explicit DocumentSession(CKvDoc& doc, size_t recentCount = 4) : doc_(doc), recent_(recentCount) {}
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    // Runs before the document's contents are deleted (new and open), so
    // that the views drop their references to the packets first.
    void SetDeleteContentsListener(std::function<void()> listener) { deleteContents_ = std::move(listener); }
    // The graph's markers O and X, which a save writes into the trailer with the list's markers.
    void SetGraphMarkersSource(std::function<GraphMarkers()> source) { graphMarkers_ = std::move(source); }

    void New();
    // The document is emptied for a recording: untitled until the
    // recording's file is attached.
    void BeginRecording();
    // The recording's file at `path` is the document's file from now on:
    // the title and Save take it, and it heads the recent list.
    void FollowRecordFile(const std::string& path);
    // False when the file cannot be read: the document is then new again and
    // the file leaves the recent list. A logic analyzer's capture (.sr, .vcd)
    // is converted into a record file of its own and opens as a new document,
    // so that Save asks where to write the record file.
    bool Open(const std::string& path);
    // Why the last Open failed: the converter's reason for a logic capture,
    // the path and the system's reason for a record file; empty after a success.
    const std::string& OpenError() const { return openError_; }
    // Saves to `target` (the title's path for Save, a new name for Save As).
    bool Save(const std::string& target);

    // Set once a record file was opened or saved: Save has a target.
    bool HasFile() const
    {
        return (followsRecording_ || !path_.empty() || !converted_.empty()) && !doc_.Store().Path().empty();
    }
    const std::string& Path() const { return path_; }
    bool Modified() const { return doc_.modified; }
    RecentFiles& Recent() { return recent_; }
    // Where the Open dialog starts: `recordFolder` until a file was used.
    std::string OpenFolder(const std::string& recordFolder) const;
    CKvDoc& Doc() { return doc_; }

private:
    CKvDoc& doc_;
    std::string path_;
    bool followsRecording_ = false;
    // The copy this session wrote last and whether it still holds the
    // document: saving it again must not copy the record file over it,
    // which would drop the markers appended there.
    std::string writtenCopy_;
    RecentFiles recent_;
    std::function<void()> deleteContents_;
    std::function<GraphMarkers()> graphMarkers_;
    // The record file a logic capture was converted into, until it is saved
    // under a name of the user's or the document is closed.
    std::string converted_;
    std::string openError_;
    void DropConverted();
};

}  // namespace kovaro
