#pragma once
// The Record File Settings dialog without its widgets: the caption and its
// rules, the file name preview, the size limit, the folder and its writable
// check. The same model names the files of a recording started without the
// dialog.
#include <cstdint>
#include <optional>
#include <string>

#include "app/settings_store.h"
#include "capture/record_file_name.h"

namespace kovaro {

inline constexpr size_t kMaxCaptionChars = 64;
inline constexpr char kWritableTestFileName[] = "___test___capture_____file_____.tmp";
inline constexpr char kEnterFilenameText[] = "Enter Filename.";
inline constexpr char kFolderNotWritableText[] =
    "This Record File Folder is not a writable folder. Please change it to another folder.";

// Whether a file can be created (and is removed again) in the folder.
bool IsWritableFolder(const std::string& folder);

class RecordFileSettingsModel {
public:
    static constexpr int64_t kMinFileSizeMb = 1;
    static constexpr int64_t kMaxFileSizeMb = 9999;

    RecordFileSettingsModel(const AppSettings& settings, std::string defaultFolder);

    // Opening the dialog, or a Run without it: the recording's time stamp.
    void TakeTime(const RecordTime& now) { time_ = now; }

    // False when the caption was refused (too long or a character a file
    // name cannot hold): the previous caption stays.
    bool SetCaption(const std::string& caption);
    void SetAppendTimestamp(bool on, const RecordTime& now);
    void SetMultipleFiles(bool on) { multipleFiles_ = on; }
    void SetMaxFileSizeMb(int64_t mb) { maxFileSizeMb_ = mb; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    void SetDoNotAskAgain(bool on) { doNotAskAgain_ = on; }
    void LoadDefaults();

    const std::string& Caption() const { return caption_; }
    bool AppendTimestamp() const { return appendTimestamp_; }
    bool MultipleFiles() const { return multipleFiles_; }
    int64_t MaxFileSizeMb() const { return maxFileSizeMb_; }
    const std::string& Folder() const { return folder_; }
    bool DoNotAskAgain() const { return doNotAskAgain_; }

    std::string BaseName() const;
    // "RAViveriv_0001.kvr": the first file's name.
    std::string Preview() const;

    // The message that keeps the dialog open, or none when OK may close it.
    std::optional<std::string> Validate(bool (*writable)(const std::string&) = IsWritableFolder) const;
    void ApplyTo(AppSettings& settings) const;

private:
    std::string defaultFolder_;
    std::string caption_;
    bool appendTimestamp_;
    bool multipleFiles_;
    int64_t maxFileSizeMb_;
    std::string folder_;
    bool doNotAskAgain_;
    RecordTime time_{};
};

}  // namespace kovaro
