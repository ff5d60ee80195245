#include "capture/record_file_name.h"

#include <algorithm>
#include <filesystem>

#include "capture/text_format.h"

namespace kovaro {

RecordTime RecordTimeFromTm(const std::tm& local)
{
    return RecordTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

RecordTime LocalRecordTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return RecordTimeFromTm(local);
}

std::string JoinRecordFolder(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != std::filesystem::path::preferred_separator)
        path += std::filesystem::path::preferred_separator;
    path += name;
    return path;
}

std::string RecordBaseName(std::string_view caption, const std::optional<RecordTime>& stamp)
{
    std::string name(caption);
    if (stamp)
        name += Format("_%d%02d%02d-%02d%02d%02d", stamp->year, stamp->month, stamp->day,
                       stamp->hour, stamp->minute, stamp->second);
    return name;
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

std::optional<std::string> RecordFileName(const RecordNaming& naming, int index)
{
    if (index < kFirstRecordFileIndex || index > kMaxRecordFileIndex)
        return std::nullopt;
    const bool handedOver = !naming.handedOverName.empty();
    std::string name = handedOver ? naming.handedOverName : naming.baseName;
    if (!IsPlainFileName(name))
        return std::nullopt;
    const bool numbered = handedOver ? index > kFirstRecordFileIndex
                                     : naming.multipleFiles || index > kFirstRecordFileIndex;
    if (numbered)
        name += Format("_%04d", index);
    return name + kRecordFileExtension;
}

bool CanRotate(bool multipleFiles, int index)
{
    return multipleFiles && index < kMaxRecordFileIndex;
}

}  // namespace kovaro
