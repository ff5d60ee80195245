#pragma once
// Reads CSV the way a spreadsheet does for files whose every field is quoted:
// a field runs from its opening quote to the quote before the next comma or
// the line end. Lines must end in CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace kovaro::test {

struct CsvRead {
    std::vector<std::vector<std::string>> lines;
    std::string error;  // empty when the whole text was read
};

inline CsvRead ReadCsv(std::string_view text)
{
    CsvRead read;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos) {
            read.error = "a line without CR LF at byte " + std::to_string(pos);
            return read;
        }
        const std::string_view line = text.substr(pos, end - pos);
        if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos) {
            read.error = "a bare line break at byte " + std::to_string(pos);
            return read;
        }
        std::vector<std::string> fields;
        size_t at = 0;
        while (at < line.size()) {
            if (line[at] != '"') {
                read.error = "an unquoted field at byte " + std::to_string(pos + at);
                return read;
            }
            size_t close = line.find("\",", at + 1);
            const bool last = close == std::string_view::npos;
            if (last)
                close = line.size() - 1;
            if (close <= at || line[close] != '"') {
                read.error = "an unterminated field at byte " + std::to_string(pos + at);
                return read;
            }
            fields.emplace_back(line.substr(at + 1, close - at - 1));
            at = last ? line.size() : close + 2;
        }
        read.lines.push_back(std::move(fields));
        pos = end + 2;
    }
    return read;
}

}  // namespace kovaro::test
