#include "export/numbered_file_name.h"

#include <filesystem>

#include "capture/text_format.h"

namespace kovaro {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool PathExists(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error)
        return error != std::errc::no_such_file_or_directory;
    return std::filesystem::exists(status);
}

std::optional<std::string> FirstFreeName(std::string_view base, std::string_view extension, const FileExists& exists)
{
    std::string name = std::string(base) + std::string(extension);
    if (!exists(name))
        return name;
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        name = std::string(base) + Format(" (%d)", n) + std::string(extension);
        if (!exists(name))
            return name;
    }
    return std::nullopt;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (LowerAscii(tail[i]) != LowerAscii(suffix[i]))
            return false;
    }
    return true;
}

}  // namespace kovaro
