#include "load_capture.h"

#include "input_file.h"

#include <cstdio>

namespace kovaro::cli {
namespace {

bool strictDecoding = false;

}  // namespace

void SetStrictDecoding(bool strict) { strictDecoding = strict; }

bool LoadCapture(CCaptureStore& store, const std::string& path)
{
    store.SetRecovery(!strictDecoding);
    if (!CheckInputFile(path))
        return false;
    if (!store.Load(path)) {
        const std::string reason = UnreadableReason(path);
        ReportUnreadable(path, reason.empty() ? "read error" : reason);
        return false;
    }
    if (store.OutOfMemory()) {
        std::fprintf(stderr, "kovaro-cli: '%s': %s\n", path.c_str(), store.OutOfMemoryText().c_str());
        return false;
    }
    return true;
}

}  // namespace kovaro::cli
