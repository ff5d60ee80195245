#pragma once
// The message list's logic without the widget: which columns are shown, one
// row per packet that passes the display filter (a packet reference and its
// idle time, nothing else), markers, time origin, sorting, find steps, row
// colours and text fitting. Cell texts are never stored: the widget asks for
// the texts of the rows it paints, so a list of millions of packets costs
// sixteen bytes a row.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/kv_doc.h"
#include "capture/status_sink.h"
#include "pd/column_table.h"
#include "pd/column_text.h"

namespace kovaro {

struct LogRow {
    CCCPacket* packet;
    int64_t idleTimeUs;
};

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRowSelected{100, 100, 255};
inline constexpr Rgb kRowMarkerA{255, 128, 0};
inline constexpr Rgb kRowMarkerB{255, 0, 128};
inline constexpr Rgb kRowError{255, 0, 0};
inline constexpr Rgb kRowReset{255, 255, 0};
inline constexpr Rgb kRowMarked{200, 200, 0};
inline constexpr Rgb kRowOdd{255, 255, 255};
inline constexpr Rgb kRowEven{240, 240, 240};
inline constexpr Rgb kTextNoEdges{0, 0, 100};
// By sender side 1, 2 and 3; the graph draws its packet marks in the same colours.
inline constexpr std::array<Rgb, 3> kTextSenderSide{{{0, 0, 255}, {0, 100, 100}, {100, 100, 0}}};

// Commands of the list's context menu.
enum LogViewCommand : int {
    kCmdSetMarker = 32782,
    kCmdClearMarker = 32783,
    kCmdClearAllMarkers = 32797,
    kCmdSetMarkerA = 32791,
    kCmdClearMarkerA = 32792,
    kCmdSetMarkerB = 32793,
    kCmdClearMarkerB = 32794,
    kCmdOriginAbsolute = 32784,
    kCmdOriginCurrentPosition = 32785,
    kCmdColumnSettings = 32843,
};

// What the list asks of the widget that shows it.
class LogViewHost {
public:
    virtual ~LogViewHost() = default;
    virtual void ScrollTo(int row) = 0;
    // The model selected a row itself (rebuild, sort, find); -1 clears it.
    virtual void ShowSelection(int row) = 0;
    virtual void RepaintRow(int row) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// A shown text longer than 260 characters keeps its first and last 120
// characters around "..."; characters are counted as code points.
std::string CutLongText(std::string text);

// Fits `text` into `width` pixels with `margin`: unchanged when it fits,
// otherwise cut from the end, one character at a time, until the rest with
// "..." fits or one character is left. `measure` gives a text's pixel width.
struct FittedText {
    std::string text;
    bool shortened;
};
FittedText FitText(const std::string& text, int width, int margin,
                   const std::function<int(std::string_view)>& measure);

class LogListModel {
public:
    // Return a ColumnId (or -1) as the find criteria of the find command do.
    // Both get the idle time the row shows, which the text search looks at.
    using FindMatcher = std::function<int(CCCPacket&, int64_t idleTimeUs)>;
    using FilterPredicate = std::function<bool(CCCPacket&, int64_t idleTimeUs)>;
    using SelectionListener = std::function<void(CCCPacket*)>;

    LogListModel(CKvDoc& doc, const ColumnTable& columns, const bool& reverseCurrentSetting);

    void SetHost(LogViewHost* host) { host_ = host; }
    void SetStatusSink(StatusSink* status) { status_ = status; }
    void SetDisplayFilter(FilterPredicate hidden) { hidden_ = std::move(hidden); }
    void SetFindMatcher(FindMatcher matcher) { matcher_ = std::move(matcher); }
    // The find text whose occurrences the cells mark; empty for none.
    void SetFindText(std::function<std::string_view()> text) { findText_ = std::move(text); }
    std::string_view FindText() const { return findText_ ? findText_() : std::string_view(); }
    void AddSelectionListener(SelectionListener listener) { selectionListeners_.push_back(std::move(listener)); }
    // Told that the rows started over or changed order; the widget re-reads them all.
    void SetRowsResetListener(std::function<void()> listener) { rowsReset_ = std::move(listener); }

    void RebuildList();
    void AppendNewRows(bool recording = false);
    // One document update: new rows, then the scroll to the newest row while
    // a live recording runs with auto scroll on.
    void OnDocumentUpdate(bool liveRecording, bool autoScroll);
    // The document's contents were deleted (New, Open, Clear).
    void OnDeleteContents();

    // Live state of a list column: its width and display position.
    struct LiveColumn {
        int width;
        int position;
    };
    void SaveColumnState(ColumnTable& table, const std::vector<LiveColumn>& live) const;

    int FindRowByIndex(int32_t packetIndex) const;
    void EnsureRowVisible(int row);
    void FindStep(bool forward);
    void SortByListColumn(int listColumn);
    void Select(int row);
    void SetContextRow(int row) { contextRow_ = row >= 0 && row < RowCount() ? row : -1; }

    // The rows as lines of the list columns given in their shown order, in
    // list order; rows that do not exist are left out.
    struct CopiedRows {
        std::string csv;
        std::string tabs;
    };
    CopiedRows CopyRows(std::vector<int> rows, const std::vector<int>& listColumns) const;

    bool CommandEnabled(int command) const;
    // Runs a context-menu command; false when it is disabled or not the list's.
    bool RunCommand(int command);

    // Rows and cells.
    int RowCount() const { return int(rows_.size()); }
    const LogRow& Row(int row) const { return rows_[size_t(row)]; }
    // What the rows take in memory, reserve included.
    size_t RowBytes() const { return rows_.capacity() * sizeof(LogRow); }
    CCCPacket* RowPacket(int row) const;
    int ListColumnCount() const { return int(listColumns_.size()); }
    ColumnId ListColumnId(int listColumn) const { return listColumns_[size_t(listColumn)]; }
    // The configured width of a list column, as the columns were built.
    int ColumnWidth(int listColumn) const { return listWidths_[size_t(listColumn)]; }
    const std::array<int32_t, kColumnCount>& ColumnMap() const { return columnMap_; }
    std::string CellText(int row, int listColumn) const;
    // A line the cell's tooltip carries below the cell's text, shown even when
    // the text fits: a recovered packet's Description says it was recovered,
    // since nothing else in the list tells it from a cleanly read one. Empty
    // for every other cell.
    std::string CellToolTipNote(int row, int listColumn) const;
    Rgb RowBackground(int row) const;
    std::optional<Rgb> RowTextColour(int row) const;
    // The colour the row's text is drawn in: its own colour, or the list's
    // `normal` one, unless that is hard to read on the row's background.
    Rgb RowDrawnTextColour(int row, Rgb normal) const;
    // The find command's highlighted column of the row, -1 when none.
    int FindMatchColumn(int row) const;

    CCCPacket* SelectedPacket() const { return RowPacket(selectedRow_); }
    int selectedRow() const { return selectedRow_; }
    int contextRow() const { return contextRow_; }
    int markerARow() const { return markerARow_; }
    int markerBRow() const { return markerBRow_; }
    int32_t processedCount() const { return processedCount_; }
    bool initialised() const { return initialised_; }
    // Counts the rebuilds of the columns, so a widget knows when to re-read them.
    int columnsGeneration() const { return columnsGeneration_; }
    bool reverseCurrent() const { return reverseCurrent_; }
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return sortDescending_; }

private:
    void StartRowsOver();
    void NotifyRowsReset();
    void SelectAndShow(int row);
    void RefreshMarkerRows();
    void MarkersChanged();
    void SetOrigin(int64_t value);
    bool HasPacket(int row) const { return row >= 0 && row < RowCount(); }

    CKvDoc& doc_;
    const ColumnTable& columns_;
    const bool& reverseCurrentSetting_;
    LogViewHost* host_ = nullptr;
    StatusSink* status_ = nullptr;
    FilterPredicate hidden_;
    FindMatcher matcher_;
    std::function<std::string_view()> findText_;
    std::vector<SelectionListener> selectionListeners_;
    std::function<void()> rowsReset_;

    std::vector<LogRow> rows_;
    std::vector<ColumnId> listColumns_;
    std::vector<int> listWidths_;
    std::array<int32_t, kColumnCount> columnMap_;
    int selectedRow_ = -1;
    int contextRow_ = -1;
    int markerARow_ = -1;
    int markerBRow_ = -1;
    int32_t processedCount_ = 0;
    IdleTimeClock clock_;
    bool reverseCurrent_ = false;
    bool initialised_ = false;
    int columnsGeneration_ = 0;
    // Rows appended in store order have rising indices, so a row is found by
    // binary search; after a sort a table maps indices to rows.
    bool rowsInIndexOrder_ = true;
    mutable std::vector<int32_t> rowOfIndex_;
    mutable bool rowOfIndexValid_ = false;
    // No column is sorted until the user clicks a header, so the first click
    // on any header sorts ascending.
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    int autoScrollSeenCount_ = 0;
};

}  // namespace kovaro
