#include "views/column_widths.h"

#include <algorithm>

namespace kovaro {

namespace {

constexpr std::string_view kLongTime = " 9h 59min 59s 999ms 999us";
constexpr std::string_view kSupplyValue = "-99.999";

constexpr std::array<std::string_view, kColumnCount> kWidestColumnTexts = {{
    "9999999",                  // #
    kLongTime,                  // Idle Time
    kLongTime,                  // Timestamp
    "99999",                    // Pkt Len[us]
    kSupplyValue,               // VBUS Vol[V]
    kSupplyValue,               // VBUS Curr[A]
    "CC2",                      // CH
    "Cable Reset",              // OS
    "Source",                   // Power
    "DFP",                      // Data
    "UFP or DFP",               // Cable Plug
    "EPR_Source_Capabilities",  // Type
    "7",                        // Mes ID
    "3.0",                      // Rev.
    "7",                        // NumDOs
    "1",                        // Extended
    "FFFFh",                    // Ex Header
    "1",                        // Ex Chunked
    "15",                       // Ex Chunk Num
    "1",                        // Ex Request Chunk
    "511",                      // Ex Data Size
    {},                         // Description
    "262",                      // Message Size
    "FFFFh",                    // Header
    {},                         // Data Objects or Ex Data
    {},                         // Payload
    "FFFFFFFFh(Bad)",           // CRC
    "99999",                    // Edges
    kSupplyValue,               // CC1 Vol[V]
    kSupplyValue,               // CC1 Curr[A]
    kSupplyValue,               // CC2 Vol[V]
    kSupplyValue,               // CC2 Cur[A]
    {},                         // BMC
    "999",                      // Preamble Len
    "3.333(Bad)",               // Ave.UI[us]
    {},                         // Message Bytes (HEX)
    {},                         // Message Bytes (ASCII)
    "-999.999",                 // VBUS Watt[W]
}};

// Offsets and lengths of the longest extended data block, 260 bytes.
constexpr std::array<std::string_view, kFieldColumnCount> kWidestFieldTexts = {{"2064..2079", "128"}};

constexpr std::string_view kWidestTreeText = "Total Extended Data Block (260bytes)";
constexpr int kDefaultTreeWidth = 100;

int Fit(const TextMeasure& measure, int tableWidth, std::string_view title, std::string_view widest)
{
    const int text = widest.empty() ? 0 : measure(widest);
    return std::max({tableWidth, measure(title) + kCellPadding, text + kCellPadding});
}

}  // namespace

std::string_view WidestColumnText(int id) { return IsColumnId(id) ? kWidestColumnTexts[size_t(id)] : std::string_view(); }

ColumnTable FittedColumnDefaults(const TextMeasure& measure)
{
    ColumnTable table = DefaultColumnInfo;
    for (int id = 0; id < kColumnCount; ++id)
        table[size_t(id)].width = Fit(measure, table[size_t(id)].width, ColumnShortTitle(id), WidestColumnText(id));
    return table;
}

std::array<int, kFieldColumnCount> FittedFieldListWidths(const TextMeasure& measure)
{
    std::array<int, kFieldColumnCount> widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = Fit(measure, kFieldListColumns[i].width, kFieldListColumns[i].title, kWidestFieldTexts[i]);
    return widths;
}

int FittedTreeWidth(const TextMeasure& measure, int indentation)
{
    return std::max(kDefaultTreeWidth, 2 * indentation + measure(kWidestTreeText) + kCellPadding);
}

}  // namespace kovaro
