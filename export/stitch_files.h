#pragma once
// Choosing what to stitch: the numbered record files of a folder that can be
// a base, the files of the same series that follow a base, the selection of
// followers (always a run from the top) and the name of the stitched file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/numbered_file_name.h"

namespace kovaro {

struct SeriesFile {
    std::string name;  // file name, as listed
    std::string path;  // folder joined with the name
    uint16_t number = 0;  // series number (binary-coded decimal)

    friend bool operator==(const SeriesFile&, const SeriesFile&) = default;
};

// Every file of the folder whose name ends in ".kvr" (any case) and carries a
// series number, sorted by name. Empty when the folder cannot be read.
std::vector<SeriesFile> BaseList(const std::string& folder);

// The entry whose path is the preferred one, else the first; none for an
// empty list.
std::optional<size_t> PreferredBaseEntry(const std::vector<SeriesFile>& bases, std::string_view preferredPath);

// The files of the folder other than the base with the base's series prefix
// (compared exactly) and a higher series number, sorted by name.
std::vector<SeriesFile> FollowList(const std::string& folder, const SeriesFile& base);

// After a click toggled entry `clicked`: a selected entry selects every entry
// above it, an unselected one unselects itself and every entry below it.
void KeepRunFromTop(std::vector<bool>& selected, size_t clicked);

// "Stitched_" + the base name without ".kvr" + "-" + the last selected
// follower's digits + ".kvr" in the folder, numbered " (n)" when taken. None
// when nothing is selected, the last number is below 2 or every name is taken.
std::optional<std::string> StitchOutputName(const std::string& folder, const SeriesFile& base,
                                            const std::vector<SeriesFile>& follow,
                                            const std::vector<bool>& selected,
                                            const FileExists& exists = PathExists);

// The selected followers, in list order.
std::vector<SeriesFile> SelectedFiles(const std::vector<SeriesFile>& follow, const std::vector<bool>& selected);

}  // namespace kovaro
