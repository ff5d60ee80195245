#include "views/log_view_cfg_model.h"

#include <gtest/gtest.h>

namespace kovaro {
namespace {

std::vector<ColumnId> Ids(const LogViewCfgModel& m)
{
    std::vector<ColumnId> ids;
    for (const ColumnCfgRow& row : m.Rows())
        ids.push_back(row.id);
    return ids;
}

// The row of a column in the dialog's list.
int RowOf(const LogViewCfgModel& m, ColumnId id)
{
    const std::vector<ColumnId> ids = Ids(m);
    return int(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

constexpr int kDefaultShown = 10;

std::vector<ColumnId> First(const LogViewCfgModel& m, size_t n)
{
    std::vector<ColumnId> ids = Ids(m);
    ids.resize(n);
    return ids;
}

TEST(LogViewCfgModel, OpensWithShownColumnsFirstInOrder)
{
    LogViewCfgModel m(DefaultColumnInfo);
    const std::vector<ColumnId> ids = Ids(m);
    ASSERT_EQ(ids.size(), 38u);
    const std::vector<ColumnId> shown(ids.begin(), ids.begin() + kDefaultShown);
    EXPECT_EQ(shown, ShownColumnsInOrder(DefaultColumnInfo));
    const ColumnCfgRow& first = m.Rows()[0];
    EXPECT_EQ(first.order, "0");
    EXPECT_EQ(first.title, "#");
    EXPECT_EQ(first.description, "Packet Number");
    EXPECT_EQ(first.width, "50");
    EXPECT_EQ(first.showHide, "Show");
    const ColumnCfgRow& hidden = m.Rows()[kDefaultShown];
    EXPECT_EQ(hidden.id, kColIdleTime);
    EXPECT_EQ(hidden.order, "");
    EXPECT_EQ(hidden.showHide, "Hide");
    // The two byte dumps share an order: by increasing id.
    EXPECT_EQ(RowOf(m, kColMessageBytesAscii), RowOf(m, kColMessageBytesHex) + 1);
}

TEST(LogViewCfgModel, NumberColumnAlwaysOpensShown)
{
    ColumnTable table = DefaultColumnInfo;
    table[kColNumber].shown = 0;
    LogViewCfgModel m(table);
    EXPECT_EQ(m.Rows()[0].id, kColNumber);
    EXPECT_EQ(m.Rows()[0].showHide, "Show");
}

TEST(LogViewCfgModel, UpGathersTheSelectionAboveItsFirstRow)
{
    LogViewCfgModel m(DefaultColumnInfo);
    const std::vector<ColumnId> before = Ids(m);
    m.Up({2, 5});
    const std::vector<ColumnId> expected = {before[0], before[2], before[5], before[1], before[3], before[4]};
    EXPECT_EQ(First(m, 6), expected);
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{1, 2}));

    m.Up({1, 2});
    m.Up({0, 1});  // on the first row: gathered at the top
    EXPECT_EQ(Ids(m)[0], before[2]);
    EXPECT_EQ(Ids(m)[1], before[5]);
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{0, 1}));
}

TEST(LogViewCfgModel, DownGathersTheSelectionBelowItsLastRow)
{
    LogViewCfgModel m(DefaultColumnInfo);
    const std::vector<ColumnId> before = Ids(m);
    m.Down({1, 3});
    const std::vector<ColumnId> expected = {before[0], before[2], before[4], before[1], before[3], before[5]};
    EXPECT_EQ(First(m, 6), expected);
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{3, 4}));

    // The last row: the selection gathers at the bottom.
    m.Down({35, 37});
    EXPECT_EQ(Ids(m)[36], before[35]);
    EXPECT_EQ(Ids(m)[37], before[37]);
    EXPECT_EQ(Ids(m)[35], before[36]);
}

TEST(LogViewCfgModel, MovesNeverCrossBetweenShownAndHidden)
{
    LogViewCfgModel m(DefaultColumnInfo);
    const std::vector<ColumnId> before = Ids(m);
    m.Up({kDefaultShown});
    EXPECT_EQ(Ids(m), before);
    m.Down({kDefaultShown - 1});
    EXPECT_EQ(Ids(m), before);
    m.Up({});
    m.Down({});
    EXPECT_EQ(Ids(m), before);
}

TEST(LogViewCfgModel, ShowAndHideMoveToTheBoundary)
{
    LogViewCfgModel m(DefaultColumnInfo);
    m.Show({RowOf(m, kColPayload)});
    EXPECT_EQ(RowOf(m, kColPayload), kDefaultShown);
    EXPECT_EQ(m.Rows()[size_t(kDefaultShown)].order, "10");
    EXPECT_EQ(m.Rows()[size_t(kDefaultShown)].showHide, "Show");
    m.Hide({RowOf(m, kColTimestamp)});
    EXPECT_EQ(RowOf(m, kColTimestamp), kDefaultShown);
    EXPECT_EQ(m.Rows()[size_t(kDefaultShown)].showHide, "Hide");
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{kDefaultShown}));
}

TEST(LogViewCfgModel, OkRenumbersEveryOrderAndKeepsWidths)
{
    ColumnTable table = DefaultColumnInfo;
    table[kColTimestamp].width = 333;
    LogViewCfgModel m(table);
    m.Show({RowOf(m, kColIdleTime)});
    m.Up({RowOf(m, kColIdleTime)});
    m.LoadDefaults();
    m.Ok(table);
    std::vector<bool> used(kColumnCount, false);
    for (int id = 0; id < kColumnCount; ++id) {
        ASSERT_GE(table[size_t(id)].order, 0);
        ASSERT_LT(table[size_t(id)].order, kColumnCount);
        EXPECT_FALSE(used[size_t(table[size_t(id)].order)]) << id;
        used[size_t(table[size_t(id)].order)] = true;
    }
    EXPECT_EQ(table[kColTimestamp].width, 333);
    EXPECT_EQ(table[kColIdleTime].shown, 0);
    EXPECT_EQ(table[kColMessageBytesAscii].order, table[kColMessageBytesHex].order + 1);
    EXPECT_EQ(ShownColumnsInOrder(table), ShownColumnsInOrder(DefaultColumnInfo));
    // Load Defaults selects again what the previous button recorded.
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{RowOf(m, kColIdleTime)}));
}

TEST(LogViewCfgModel, OkShowsTheDialogsOrder)
{
    ColumnTable table = DefaultColumnInfo;
    LogViewCfgModel m(table);
    m.Show({RowOf(m, kColPayload)});
    m.Up({RowOf(m, kColPayload)});
    m.Hide({RowOf(m, kColNumber)});
    m.Ok(table);
    const std::vector<ColumnId> shown = ShownColumnsInOrder(table);
    ASSERT_EQ(shown.size(), size_t(kDefaultShown));
    EXPECT_EQ(shown[size_t(kDefaultShown - 2)], kColPayload);
    EXPECT_EQ(table[kColNumber].shown, 0);
    EXPECT_EQ(table[kColNumber].order, kDefaultShown);
}

TEST(LogViewCfgModel, DamagedOrdersStayInTheDialog)
{
    ColumnTable table = DefaultColumnInfo;
    table[kColCrc] = {1, 80, 500};
    table[kColBmc] = {0, 80, -3};
    LogViewCfgModel m(table);
    ASSERT_EQ(m.Rows().size(), 38u);
    m.Ok(table);
    EXPECT_LT(table[kColCrc].order, kColumnCount);
    EXPECT_GE(table[kColBmc].order, 0);
    EXPECT_EQ(ShownColumnsInOrder(table).back(), kColCrc);
}

}  // namespace
}  // namespace kovaro
