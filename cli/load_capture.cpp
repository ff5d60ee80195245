#include "load_capture.h"

#include "input_file.h"

namespace kovaro::cli {

bool LoadCapture(CCaptureStore& store, const std::string& path)
{
    if (!CheckInputFile(path))
        return false;
    if (!store.Load(path)) {
        const std::string reason = UnreadableReason(path);
        ReportUnreadable(path, reason.empty() ? "read error" : reason);
        return false;
    }
    return true;
}

}  // namespace kovaro::cli
