#include "export/stitch_files.h"

#include <algorithm>

#include "capture/record_file_name.h"
#include "export/series_number.h"

namespace kovaro {
namespace {

constexpr std::string_view kStitchedPrefix = "Stitched_";

// The numbered record files of a folder, sorted by name.
std::vector<SeriesFile> NumberedFiles(const std::string& folder)
{
    std::vector<SeriesFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (const std::optional<uint16_t> number = SeriesNumber(name))
            files.push_back(SeriesFile{name, JoinRecordFolder(folder, name), *number});
    }
    std::sort(files.begin(), files.end(), [](const SeriesFile& a, const SeriesFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace

std::vector<SeriesFile> BaseList(const std::string& folder) { return NumberedFiles(folder); }

std::optional<size_t> PreferredBaseEntry(const std::vector<SeriesFile>& bases, std::string_view preferredPath)
{
    if (bases.empty())
        return std::nullopt;
    const auto it = std::find_if(bases.begin(), bases.end(), [&](const SeriesFile& f) { return f.path == preferredPath; });
    return it == bases.end() ? 0 : size_t(it - bases.begin());
}

std::vector<SeriesFile> FollowList(const std::string& folder, const SeriesFile& base)
{
    std::vector<SeriesFile> follow = NumberedFiles(folder);
    const std::string_view prefix = SeriesPrefix(base.path);
    std::erase_if(follow, [&](const SeriesFile& f) {
        return f.path == base.path || SeriesPrefix(f.path) != prefix || f.number <= base.number;
    });
    return follow;
}

void KeepRunFromTop(std::vector<bool>& selected, size_t clicked)
{
    if (clicked >= selected.size())
        return;
    if (selected[clicked])
        std::fill(selected.begin(), selected.begin() + std::ptrdiff_t(clicked), true);
    else
        std::fill(selected.begin() + std::ptrdiff_t(clicked), selected.end(), false);
}

std::optional<std::string> StitchOutputName(const std::string& folder, const SeriesFile& base,
                                            const std::vector<SeriesFile>& follow,
                                            const std::vector<bool>& selected, const FileExists& exists)
{
    std::optional<uint16_t> last;
    for (size_t i = 0; i < follow.size() && i < selected.size(); ++i) {
        if (selected[i])
            last = follow[i].number;
    }
    if (!last || *last < 2)
        return std::nullopt;
    std::string baseName = base.name;
    if (EndsWithNoCase(baseName, kRecordFileExtension))
        baseName.resize(baseName.size() - std::string_view(kRecordFileExtension).size());
    const std::string stem = JoinRecordFolder(folder, std::string(kStitchedPrefix) + baseName + "-" + SeriesDigits(*last));
    return FirstFreeName(stem, kRecordFileExtension, exists);
}

std::vector<SeriesFile> SelectedFiles(const std::vector<SeriesFile>& follow, const std::vector<bool>& selected)
{
    std::vector<SeriesFile> files;
    for (size_t i = 0; i < follow.size() && i < selected.size(); ++i) {
        if (selected[i])
            files.push_back(follow[i]);
    }
    return files;
}

}  // namespace kovaro
