#pragma once
// Default widths that fit: the column tables give widths in pixels for one
// font, so with a larger default font short texts such as "Source" or a
// timestamp with hours were cut. A default is widened until the column's
// caption and its widest expected text fit in the font at hand; widths the
// user stored are never touched.
#include <array>
#include <functional>
#include <string_view>

#include "pd/column_table.h"
#include "views/packet_field_list_model.h"

namespace kovaro {

// Pixel width of a text in the font the widths are for.
using TextMeasure = std::function<int(std::string_view)>;

// What a cell adds around its text: the list insets a cell's text by 6
// pixels on each side and fits it with a margin of 12, and the grid line
// takes one more pixel of the column.
inline constexpr int kGridLine = 1;
inline constexpr int kCellPadding = 24 + kGridLine;

// The widest text a column is expected to show; empty for free texts such
// as descriptions and byte dumps, whose table width stands.
std::string_view WidestColumnText(int id);

// The default column table with each width at least what its texts need.
ColumnTable FittedColumnDefaults(const TextMeasure& measure);
std::array<int, kFieldColumnCount> FittedFieldListWidths(const TextMeasure& measure);
// The tree's column: the longest node text two levels deep, at least 100.
int FittedTreeWidth(const TextMeasure& measure, int indentation);

}  // namespace kovaro
