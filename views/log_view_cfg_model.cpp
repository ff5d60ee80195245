#include "views/log_view_cfg_model.h"

#include <algorithm>

namespace kovaro {

namespace {

// Every ColumnId by its order, equal orders by increasing id. A column whose
// order lies outside 0-37 (damaged settings) goes last rather than being
// dropped from the dialog.
std::vector<ColumnId> ByOrder(const ColumnTable& table)
{
    std::vector<ColumnId> ids;
    for (int id = 0; id < kColumnCount; ++id)
        ids.push_back(ColumnId(id));
    auto key = [&table](ColumnId id) {
        const int32_t order = table[size_t(id)].order;
        return order >= 0 && order < kColumnCount ? order : kColumnCount;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](ColumnId a, ColumnId b) { return key(a) < key(b); });
    return ids;
}

}  // namespace

LogViewCfgModel::LogViewCfgModel(const ColumnTable& table) : display_(ByOrder(table))
{
    for (int id = 0; id < kColumnCount; ++id) {
        shown_[size_t(id)] = table[size_t(id)].shown != 0;
        width_[size_t(id)] = table[size_t(id)].width;
    }
    // "#" opens shown, whatever the table says.
    shown_[kColNumber] = true;
    Refresh();
}

void LogViewCfgModel::Refresh()
{
    std::stable_partition(display_.begin(), display_.end(), [this](ColumnId id) { return shown_[size_t(id)]; });
    rows_.clear();
    for (size_t j = 0; j < display_.size(); ++j) {
        const ColumnId id = display_[j];
        const bool shown = shown_[size_t(id)];
        rows_.push_back({id, shown ? std::to_string(j) : std::string(), std::string(ColumnShortTitle(id)),
                         std::string(ColumnLongTitle(id)), std::to_string(width_[size_t(id)]),
                         shown ? "Show" : "Hide"});
    }
}

std::vector<int> LogViewCfgModel::SelectedRows() const
{
    std::vector<int> rows;
    for (size_t j = 0; j < display_.size(); ++j)
        if (selected_[size_t(display_[j])])
            rows.push_back(int(j));
    return rows;
}

void LogViewCfgModel::Record(const std::vector<int>& selectedRows)
{
    selected_.fill(false);
    for (int row : selectedRows)
        if (row >= 0 && size_t(row) < display_.size())
            selected_[size_t(display_[size_t(row)])] = true;
}

void LogViewCfgModel::Up(const std::vector<int>& selectedRows)
{
    Record(selectedRows);
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // The selection gathers one step above its first row; the rest close ranks.
    const size_t j = rows.front() > 0 ? size_t(rows.front() - 1) : 0;
    std::stable_partition(display_.begin() + std::ptrdiff_t(j), display_.end(),
                          [this](ColumnId id) { return selected_[size_t(id)]; });
    Refresh();
}

void LogViewCfgModel::Down(const std::vector<int>& selectedRows)
{
    Record(selectedRows);
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const size_t i = size_t(rows.back());
    std::vector<ColumnId> moved;
    for (size_t r = 0; r < i; ++r)
        if (!selected_[size_t(display_[r])])
            moved.push_back(display_[r]);
    if (i + 1 < display_.size())
        moved.push_back(display_[i + 1]);
    for (size_t r = 0; r <= i; ++r)
        if (selected_[size_t(display_[r])])
            moved.push_back(display_[r]);
    for (size_t r = i + 2; r < display_.size(); ++r)
        moved.push_back(display_[r]);
    display_ = std::move(moved);
    Refresh();
}

void LogViewCfgModel::SetShown(const std::vector<int>& selectedRows, bool shown)
{
    Record(selectedRows);
    for (int id = 0; id < kColumnCount; ++id)
        if (selected_[size_t(id)])
            shown_[size_t(id)] = shown;
    Refresh();
}

void LogViewCfgModel::LoadDefaults()
{
    for (int id = 0; id < kColumnCount; ++id) {
        shown_[size_t(id)] = DefaultColumnInfo[size_t(id)].shown != 0;
        width_[size_t(id)] = DefaultColumnInfo[size_t(id)].width;
    }
    display_ = ByOrder(DefaultColumnInfo);
    Refresh();
}

void LogViewCfgModel::Ok(ColumnTable& table) const
{
    // Shown columns first in list order, then the hidden ones: every order unique.
    int32_t order = 0;
    for (bool shownPass : {true, false})
        for (ColumnId id : display_)
            if (shown_[size_t(id)] == shownPass) {
                table[size_t(id)].shown = shownPass ? 1 : 0;
                table[size_t(id)].order = order++;
            }
}

}  // namespace kovaro
