#include "interop/logic_capture_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

namespace kovaro::interop {

bool IsLogicCaptureFile(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".sr" || ext == ".vcd";
}

std::string ConvertedRecordPath()
{
    static std::atomic<unsigned> counter{0};
    return (std::filesystem::temp_directory_path() /
            ("kovaro-" + std::to_string(::getpid()) + "-converted-" + std::to_string(counter++) + ".kvr"))
        .string();
}

}  // namespace kovaro::interop
