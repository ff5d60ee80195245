#pragma once
// Names for new files that must not replace an existing one: the plain name
// first, then " (1)", " (2)", ... in front of the extension.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kovaro {

inline constexpr int kMaxNameNumber = 9999;

using FileExists = std::function<bool(const std::string& path)>;

// Whether anything (file, folder, link) exists at the path; a path whose state
// cannot be told counts as taken, so it is never chosen to be overwritten.
bool PathExists(const std::string& path);

// base + extension when that does not exist, else base + " (n)" + extension
// for the first n from 1 to 9999 that does not exist; none when all exist.
std::optional<std::string> FirstFreeName(std::string_view base, std::string_view extension,
                                         const FileExists& exists = PathExists);

// Whether `text` ends with `suffix`, ignoring the case of ASCII letters.
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace kovaro
