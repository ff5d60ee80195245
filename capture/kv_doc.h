#pragma once
// The document: one capture store and the state the framework keeps about it.
#include <optional>
#include <string>

#include "capture/capture_store.h"

namespace kovaro {

class CKvDoc {
public:
    explicit CKvDoc(StatusSink* status = nullptr) : store_(status) {}

    CCaptureStore& Store() { return store_; }
    const CCaptureStore& Store() const { return store_; }

    void DeleteContents();
    bool OpenDocument(const std::string& path);
    // Appends the markers only when they changed since loading or saving.
    bool SaveDocument(const std::string& target, const std::optional<GraphMarkers>& graph);
    // Follows a recording: the file `name` in the record folder.
    bool AttachToRecording(const std::string& folder, const std::string& name);

    const std::string& Path() const { return path_; }
    bool modified = false;
    bool markersChanged = false;

private:
    CCaptureStore store_;
    std::string path_;
};

}  // namespace kovaro
