#include "export/series_number.h"

#include "capture/record_file_name.h"
#include "capture/text_format.h"
#include "export/numbered_file_name.h"

namespace kovaro {
namespace {

constexpr size_t kDigitCount = 4;
// "_", the digits and ".kvr".
constexpr size_t kSuffixLength = 1 + kDigitCount + 4;

}  // namespace

std::optional<uint16_t> SeriesNumber(std::string_view fileName)
{
    if (fileName.size() < kSuffixLength || !EndsWithNoCase(fileName, kRecordFileExtension))
        return std::nullopt;
    const std::string_view suffix = fileName.substr(fileName.size() - kSuffixLength, 1 + kDigitCount);
    if (suffix[0] != '_')
        return std::nullopt;
    uint16_t number = 0;
    for (char c : suffix.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = uint16_t((number << 4) | unsigned(c - '0'));
    }
    return number;
}

std::string_view SeriesPrefix(std::string_view path)
{
    return path.substr(0, path.size() < kSuffixLength ? 0 : path.size() - kSuffixLength);
}

std::string SeriesDigits(uint16_t number) { return Format("%04X", unsigned(number)); }

}  // namespace kovaro
