#pragma once
// A handler that records what reached it and answers as told; the export
// can be made to refuse as the application does while an earlier automatic
// export still runs.
#include <string>
#include <vector>

#include "app/remote/remote_dispatch.h"

namespace kovaro::testing {

class RecordingHandler : public RemoteControlHandler {
public:
    RemoteReply SetRecordFileName(const std::string& name) override { return Note("name " + name); }
    RemoteReply SetRecordFolder(const std::string& folder) override { return Note("folder " + folder); }
    RemoteReply OpenFile(const std::string& path) override { return Note("open " + path); }
    RemoteReply Start() override { return Note("start"); }
    RemoteReply Stop() override { return Note("stop"); }
    RemoteReply AutomaticExport() override
    {
        if (exportBusy)
            return RemoteReply::Refused(kExportBusyText);
        exportBusy = true;
        return Note("export");
    }

    static constexpr char kExportBusyText[] = "the automatic export of an earlier request is still running";
    std::vector<std::string> calls;
    bool exportBusy = false;

private:
    RemoteReply Note(std::string call)
    {
        calls.push_back(std::move(call));
        return RemoteReply::Ok();
    }
};

}  // namespace kovaro::testing
