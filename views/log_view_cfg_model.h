#pragma once
// The column settings dialog without its widgets: which of the 38 columns
// are shown and in which order, edited on a copy of the column table and
// written back by OK.
#include <array>
#include <string>
#include <vector>

#include "pd/column_table.h"

namespace kovaro {

struct ColumnCfgRow {
    ColumnId id;
    std::string order;  // the position among the shown columns, empty when hidden
    std::string title;
    std::string description;
    std::string width;
    std::string showHide;
};

// Captions and widths of the dialog's list ("Desctiption" as the dialog spells it).
struct ColumnCfgHeader {
    const char* caption;
    int width;
};
inline constexpr std::array<ColumnCfgHeader, 5> kColumnCfgHeaders{{
    {"Order", 50}, {"Title", 100}, {"Desctiption", 200}, {"Width", 50}, {"Show/Hide", 300}}};

class LogViewCfgModel {
public:
    explicit LogViewCfgModel(const ColumnTable& table);

    const std::vector<ColumnCfgRow>& Rows() const { return rows_; }
    // The rows of the selected columns, to be selected again after a refresh.
    std::vector<int> SelectedRows() const;

    // The buttons; `selectedRows` is the list's selection when pressed.
    void Up(const std::vector<int>& selectedRows);
    void Down(const std::vector<int>& selectedRows);
    void Show(const std::vector<int>& selectedRows) { SetShown(selectedRows, true); }
    void Hide(const std::vector<int>& selectedRows) { SetShown(selectedRows, false); }
    void LoadDefaults();
    // Writes shown and a fresh order of every column into `table`; widths stay.
    void Ok(ColumnTable& table) const;

private:
    void Record(const std::vector<int>& selectedRows);
    void SetShown(const std::vector<int>& selectedRows, bool shown);
    void Refresh();

    std::vector<ColumnId> display_;
    std::array<bool, kColumnCount> shown_{};
    std::array<int32_t, kColumnCount> width_{};
    std::array<bool, kColumnCount> selected_{};
    std::vector<ColumnCfgRow> rows_;
};

}  // namespace kovaro
