#include "app/record_file_settings_model.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/dialog_texts.h"

namespace kovaro {

bool IsWritableFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::string path = JoinRecordFolder(folder, kWritableTestFileName);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fclose(file);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return true;
}

RecordFileSettingsModel::RecordFileSettingsModel(const AppSettings& s, std::string defaultFolder)
    : defaultFolder_(std::move(defaultFolder)),
      caption_(s.recordFileCaption),
      appendTimestamp_(s.recordAppendTimestamp),
      multipleFiles_(s.recordMultiCaptureFile),
      maxFileSizeMb_(s.recordMaxFileSizeMb),
      folder_(s.recordFileFolder),
      doNotAskAgain_(s.recordDoNotAskAgain)
{
}

bool RecordFileSettingsModel::SetCaption(const std::string& caption)
{
    if (caption.size() > kMaxCaptionChars || caption.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return false;
    caption_ = caption;
    return true;
}

void RecordFileSettingsModel::SetAppendTimestamp(bool on, const RecordTime& now)
{
    appendTimestamp_ = on;
    time_ = now;
}

void RecordFileSettingsModel::LoadDefaults()
{
    caption_ = "RAViveriv";
    appendTimestamp_ = false;
    multipleFiles_ = false;
    maxFileSizeMb_ = 100;
    doNotAskAgain_ = false;
    folder_ = defaultFolder_;
}

std::string RecordFileSettingsModel::BaseName() const
{
    return RecordBaseName(caption_, appendTimestamp_ ? std::optional(time_) : std::nullopt);
}

std::string RecordFileSettingsModel::Preview() const
{
    return BaseName() + (multipleFiles_ ? "_0001" : "") + kRecordFileExtension;
}

std::optional<std::string> RecordFileSettingsModel::Validate(bool (*writable)(const std::string&)) const
{
    if (maxFileSizeMb_ < kMinFileSizeMb || maxFileSizeMb_ > kMaxFileSizeMb)
        return RangeMessage(kMinFileSizeMb, kMaxFileSizeMb);
    if (caption_.empty() || BaseName().empty())
        return std::string(kEnterFilenameText);
    if (!writable(folder_))
        return std::string(kFolderNotWritableText);
    return std::nullopt;
}

void RecordFileSettingsModel::ApplyTo(AppSettings& s) const
{
    s.recordAppendTimestamp = appendTimestamp_;
    s.recordMultiCaptureFile = multipleFiles_;
    s.recordMaxFileSizeMb = int32_t(maxFileSizeMb_);
    s.recordDoNotAskAgain = doNotAskAgain_;
    s.recordFileFolder = folder_;
    s.recordFileCaption = caption_;
}

}  // namespace kovaro
