#pragma once
// Where a recording's files go and what they are called.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kovaro {

inline constexpr char kRecordFileExtension[] = ".kvr";
inline constexpr int kFirstRecordFileIndex = 1;
inline constexpr int kMaxRecordFileIndex = 9999;

// Local time at the start of a recording, as the calendar shows it.
struct RecordTime {
    int year = 0;    // e.g. 2024
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;
    int second = 0;
};
RecordTime RecordTimeFromTm(const std::tm& local);
// The local time now.
RecordTime LocalRecordTimeNow();

// folder + separator (when the folder does not already end with one) + name.
// An empty folder gives the name alone rather than a path at the root.
std::string JoinRecordFolder(std::string_view folder, std::string_view name);

// The caption, followed by "_YYYYMMDD-hhmmss" when a time stamp is given.
std::string RecordBaseName(std::string_view caption, const std::optional<RecordTime>& stamp);

// A name that stays inside the folder it is joined to: not empty, not "." or
// "..", no separator of any platform and no control characters.
bool IsPlainFileName(std::string_view name);

struct RecordNaming {
    std::string baseName;
    bool multipleFiles = false;   // "Multiple Record File"
    std::string handedOverName;   // from another program; empty when none
};

// The file name (with extension) of file `index` of a recording. A handed-over
// name is used as it is for the first file; later files of the same recording
// append "_%04d" to it, so rotation never truncates the file just finished.
// None when the index is outside 1..9999 or the name is not a plain file name.
std::optional<std::string> RecordFileName(const RecordNaming& naming, int index);

// Whether a recording at file `index` may go on with a new file.
bool CanRotate(bool multipleFiles, int index);

}  // namespace kovaro
