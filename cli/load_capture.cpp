#include "load_capture.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "input_file.h"

namespace kovaro::cli {
namespace {

bool strictDecoding = false;

// Reads the file with `read`, which returns false when it cannot be read.
bool ReadCapture(CCaptureStore& store, const std::string& path, const std::function<bool()>& read)
{
    store.SetRecovery(!strictDecoding);
    if (!CheckInputFile(path))
        return false;
    if (!read()) {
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

}  // namespace

void SetStrictDecoding(bool strict) { strictDecoding = strict; }

bool LoadCapture(CCaptureStore& store, const std::string& path)
{
    return ReadCapture(store, path, [&] { return store.Load(path); });
}

bool StreamCapture(CCaptureStore& store, const std::string& path, const RecordStream::Handlers& handlers)
{
    return ReadCapture(store, path, [&] { return RecordStream(store).Run(path, handlers); });
}

bool LoadRecordFile(CCaptureStore& store, const std::string& path)
{
    if (!LoadCapture(store, path))
        return false;
    if (store.DecodePos() != 0)
        return true;
    std::error_code error;
    const uint64_t fileBytes = std::filesystem::file_size(path, error);
    std::fprintf(stderr, "kovaro-cli: '%s' is not a record file: it holds %llu bytes, not one whole block\n",
                 path.c_str(), static_cast<unsigned long long>(error ? 0 : fileBytes));
    return false;
}

}  // namespace kovaro::cli
