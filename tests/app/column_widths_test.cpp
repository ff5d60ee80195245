#include "views/column_widths.h"

#include <gtest/gtest.h>

#include "pd/column_table.h"
#include "views/packet_field_list_model.h"

namespace kovaro {
namespace {

// A font whose every character is `pixels` wide.
TextMeasure Monospace(int pixels)
{
    return [pixels](std::string_view text) { return int(text.size()) * pixels; };
}

TEST(DefaultColumnWidths, FitTheWidestExpectedTextAndTheTitle)
{
    const ColumnTable narrow = FittedColumnDefaults(Monospace(0));
    // Texts that take no room need less than the table gives: the table stands.
    EXPECT_EQ(narrow, DefaultColumnInfo);

    const int px = 8;
    const ColumnTable wide = FittedColumnDefaults(Monospace(px));
    for (int id = 0; id < kColumnCount; ++id) {
        const ColumnInfo& fitted = wide[size_t(id)];
        const ColumnInfo& table = DefaultColumnInfo[size_t(id)];
        EXPECT_EQ(fitted.shown, table.shown);
        EXPECT_EQ(fitted.order, table.order);
        EXPECT_GE(fitted.width, table.width) << id;
        // The caption and the widest expected text fit with the cell's margins.
        const int needed = std::max(int(ColumnShortTitle(id).size()), int(WidestColumnText(id).size())) * px;
        EXPECT_GE(fitted.width, needed + kCellPadding) << id;
    }
    // The cut-off cells of the default list.
    EXPECT_GE(wide[kColChannel].width, 3 * px + kCellPadding);             // "CC1"
    EXPECT_GE(wide[kColPowerRole].width, 6 * px + kCellPadding);           // "Source"
    EXPECT_GE(wide[kColNumber].width, 7 * px + kCellPadding);              // seven digits
    EXPECT_GE(wide[kColTimestamp].width, 25 * px + kCellPadding);          // hours of recording
    EXPECT_EQ(wide[kColDescription].width, DefaultColumnInfo[kColDescription].width);  // free text: as the table says
}

TEST(DefaultColumnWidths, FieldListAndTreeFitTheirTexts)
{
    const int px = 8;
    const auto widths = FittedFieldListWidths(Monospace(px));
    for (int i = 0; i < kFieldColumnCount; ++i)
        EXPECT_GE(widths[size_t(i)], kFieldListColumns[size_t(i)].width);
    EXPECT_GE(widths[0], int(std::string_view("Offset [bits]").size()) * px + kCellPadding);
    EXPECT_GE(widths[0], int(std::string_view("2064..2079").size()) * px + kCellPadding);
    EXPECT_EQ(FittedFieldListWidths(Monospace(0))[0], kFieldListColumns[0].width);

    // Two levels of indentation and the longest node text.
    const int indent = 20;
    EXPECT_GE(FittedTreeWidth(Monospace(px), indent),
              2 * indent + int(std::string_view("Total Extended Data Block (260bytes)").size()) * px);
    EXPECT_EQ(FittedTreeWidth(Monospace(0), 0), 100);
}

}  // namespace
}  // namespace kovaro
