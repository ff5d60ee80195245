#pragma once
// Fields of the rows the list copies to the clipboard: CSV for files and
// programs, tab-separated text for pasting into a spreadsheet.
#include <string>
#include <string_view>

namespace kovaro {

// The text in double quotes, quotes inside doubled.
std::string CsvField(std::string_view text);
// The text with tabs and line breaks turned into spaces, so it stays one cell.
std::string TabField(std::string_view text);

}  // namespace kovaro
