#include "export/export_file_name.h"

#include "capture/record_file_name.h"

namespace kovaro {
namespace {

constexpr std::string_view kCsvExtension = ".csv";
constexpr std::string_view kExportSuffix = "_export";

}  // namespace

std::string_view ExportExtension(ExportType type)
{
    return type == ExportType::kKvr ? std::string_view(kRecordFileExtension) : kCsvExtension;
}

std::string DefaultExportFileName(std::string_view recordPath, ExportType type, const FileExists& exists)
{
    std::string base(recordPath);
    if (EndsWithNoCase(base, kRecordFileExtension))
        base.resize(base.size() - std::string_view(kRecordFileExtension).size());
    base += kExportSuffix;
    const std::string_view extension = ExportExtension(type);
    return FirstFreeName(base, extension, exists).value_or(base + std::string(extension));
}

std::string FixExportExtension(std::string_view name, ExportType type)
{
    const std::string_view wanted = ExportExtension(type);
    const std::string_view other = ExportExtension(type == ExportType::kKvr ? ExportType::kCsv : ExportType::kKvr);
    std::string fixed(name);
    if (EndsWithNoCase(fixed, other))
        fixed.resize(fixed.size() - other.size());
    else if (EndsWithNoCase(fixed, wanted))
        return fixed;
    return fixed + std::string(wanted);
}

}  // namespace kovaro
