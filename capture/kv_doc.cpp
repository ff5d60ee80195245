#include "capture/kv_doc.h"

#include "capture/record_file_name.h"

namespace kovaro {

void CKvDoc::DeleteContents()
{
    markersChanged = false;
    store_.Clear();
    path_.clear();
}

bool CKvDoc::OpenDocument(const std::string& path)
{
    DeleteContents();
    path_ = path;
    modified = false;
    return store_.Load(path);
}

bool CKvDoc::SaveDocument(const std::string& target, const std::optional<GraphMarkers>& graph)
{
    if (!store_.Save(target, markersChanged, graph))
        return false;
    markersChanged = false;
    modified = false;
    return true;
}

bool CKvDoc::AttachToRecording(const std::string& folder, const std::string& name)
{
    path_ = JoinRecordFolder(folder, name);
    return store_.Load(path_);
}

}  // namespace kovaro
