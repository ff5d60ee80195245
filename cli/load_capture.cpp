#include "load_capture.h"

#include <cstdio>
#include <filesystem>

namespace kovaro::cli {
namespace {

bool strictDecoding = false;

}  // namespace

void SetStrictDecoding(bool strict) { strictDecoding = strict; }

bool LoadCapture(CCaptureStore& store, const std::string& path)
{
    store.SetRecovery(!strictDecoding);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        std::fprintf(stderr, "kovaro-cli: cannot read '%s': %s\n", path.c_str(),
                     error ? error.message().c_str() : "not a regular file");
        return false;
    }
    if (!store.Load(path)) {
        std::fprintf(stderr, "kovaro-cli: cannot read '%s'\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace kovaro::cli
