#include "views/log_list_model.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <numeric>

#include "pd/column_text.h"
#include "pd/message_types.h"
#include "pd/packet_texts.h"
#include "views/row_contrast.h"
#include "views/row_copy.h"
#include "views/utf16_text.h"

namespace kovaro {

namespace {

constexpr size_t kLongText = 260;
constexpr size_t kKeptEnd = 120;

bool IsErrorPacket(const CCCPacket& p)
{
    if (p.edgeCount == 0)
        return false;
    const bool reset = p.orderedSet == kOsHardReset || p.orderedSet == kOsCableReset;
    return !p.preambleFound || (!reset && (!p.crcGood || !p.eopFound)) || AvgUiOutOfRange(p.avgUiUs);
}

}  // namespace

std::string CutLongText(std::string text)
{
    // Count characters, not bytes, so that a cut never splits one.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); i += Utf8Length(text[i]))
        starts.push_back(i);
    if (starts.size() <= kLongText)
        return text;
    const size_t headEnd = starts[kKeptEnd];
    const size_t tailStart = starts[starts.size() - kKeptEnd];
    return text.substr(0, headEnd) + "..." + text.substr(tailStart);
}

FittedText FitText(const std::string& text, int width, int margin,
                   const std::function<int(std::string_view)>& measure)
{
    if (measure(text) + margin <= width)
        return {text, false};
    std::string rest = text;
    while (!rest.empty()) {
        // Step back over one whole character.
        size_t last = 0;
        for (size_t i = 0; i < rest.size(); i += Utf8Length(rest[i]))
            last = i;
        if (last == 0)
            break;  // one character left
        rest.erase(last);
        if (measure(rest + "...") + margin <= width)
            break;
    }
    return {rest + "...", true};
}

LogListModel::LogListModel(CKvDoc& doc, const ColumnTable& columns, const bool& reverseCurrentSetting)
    : doc_(doc), columns_(columns), reverseCurrentSetting_(reverseCurrentSetting)
{
    columnMap_.fill(-1);
}

CCCPacket* LogListModel::RowPacket(int row) const { return HasPacket(row) ? rows_[size_t(row)].packet : nullptr; }

void LogListModel::NotifyRowsReset()
{
    rowOfIndexValid_ = false;
    if (rowsReset_)
        rowsReset_();
}

void LogListModel::StartRowsOver()
{
    rows_.clear();
    processedCount_ = 0;
    clock_.Reset();
    selectedRow_ = contextRow_ = markerARow_ = markerBRow_ = -1;
    rowsInIndexOrder_ = true;
    // The rows are in store order again: no header shows a sort.
    sortColumn_ = -1;
    sortDescending_ = false;
    NotifyRowsReset();
}

void LogListModel::RebuildList()
{
    const CCCPacket* selected = SelectedPacket();
    const int32_t remembered = selected ? selected->index : -1;
    reverseCurrent_ = reverseCurrentSetting_;

    columnMap_.fill(-1);
    listColumns_ = ShownColumnsInOrder(columns_);
    listWidths_.clear();
    for (size_t i = 0; i < listColumns_.size(); ++i) {
        columnMap_[size_t(listColumns_[i])] = int32_t(i);
        listWidths_.push_back(columns_[size_t(listColumns_[i])].width);
    }

    initialised_ = true;
    ++columnsGeneration_;
    StartRowsOver();
    AppendNewRows();
    const int row = remembered >= 0 ? FindRowByIndex(remembered) : -1;
    if (row >= 0) {
        SelectAndShow(row);
        EnsureRowVisible(row);
    } else if (selected) {
        for (const auto& listener : selectionListeners_)
            listener(nullptr);
    }
}

void LogListModel::AppendNewRows(bool recording)
{
    if (!initialised_)
        return;
    CCaptureStore& store = doc_.Store();
    std::lock_guard<std::recursive_mutex> lock(store.Lock());
    if (store.removedOld) {
        store.removedOld = false;
        const bool hadSelection = selectedRow_ >= 0;
        StartRowsOver();
        // The selected packet may be among the removed ones.
        if (hadSelection)
            for (const auto& listener : selectionListeners_)
                listener(nullptr);
    }
    const size_t n = store.PacketCount();
    if (size_t(processedCount_) >= n)
        return;
    const size_t needed = rows_.size() + (n - size_t(processedCount_));
    if (needed > rows_.capacity())
        rows_.reserve(rows_.empty() ? needed : std::max(needed, rows_.capacity() + rows_.capacity() / 2));

    int lastPercent = -1;
    for (size_t k = size_t(processedCount_); k < n; ++k) {
        processedCount_ = int32_t(k + 1);
        if (!recording && status_) {
            const int percent = int(int64_t(processedCount_) * 100 / int64_t(n));
            // The text changes once per percent; showing it more often changes nothing.
            if (percent != lastPercent) {
                lastPercent = percent;
                char text[64];
                std::snprintf(text, sizeof text, "Building PD Messages... %d%%", percent);
                status_->ShowStatus(text);
            }
        }
        CCCPacket* packet = store.PacketAt(k);
        const int64_t idle = clock_.Next(*packet);
        if (hidden_ && hidden_(*packet, idle))
            continue;
        if (listColumns_.empty())
            continue;
        if (!rows_.empty() && rows_.back().packet->index >= packet->index)
            rowsInIndexOrder_ = false;
        rows_.push_back({packet, idle});
        const int row = int(rows_.size()) - 1;
        if (packet == store.markerAPacket)
            markerARow_ = row;
        if (packet == store.markerBPacket)
            markerBRow_ = row;
    }
    rowOfIndexValid_ = false;
}

void LogListModel::OnDocumentUpdate(bool liveRecording, bool autoScroll)
{
    AppendNewRows(liveRecording);
    if (autoScroll && liveRecording) {
        const int count = RowCount();
        if (count != 0 && count != autoScrollSeenCount_)
            EnsureRowVisible(count - 1);
        autoScrollSeenCount_ = count;
    }
}

void LogListModel::OnDeleteContents()
{
    const bool hadSelection = selectedRow_ >= 0;
    StartRowsOver();
    if (hadSelection)
        for (const auto& listener : selectionListeners_)
            listener(nullptr);
}

void LogListModel::SaveColumnState(ColumnTable& table, const std::vector<LiveColumn>& live) const
{
    for (int id = 0; id < kColumnCount; ++id) {
        ColumnInfo& info = table[size_t(id)];
        const int32_t listColumn = columnMap_[size_t(id)];
        if (listColumn >= 0 && size_t(listColumn) < live.size()) {
            info.shown = 1;
            info.width = live[size_t(listColumn)].width;
            info.order = live[size_t(listColumn)].position;
        } else {
            info.shown = 0;
        }
    }
}

int LogListModel::FindRowByIndex(int32_t packetIndex) const
{
    if (rowsInIndexOrder_) {
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), packetIndex,
                                         [](const LogRow& r, int32_t index) { return r.packet->index < index; });
        return it != rows_.end() && it->packet->index == packetIndex ? int(it - rows_.begin()) : -1;
    }
    if (!rowOfIndexValid_) {
        int32_t highest = -1;
        for (const LogRow& r : rows_)
            highest = std::max(highest, r.packet->index);
        rowOfIndex_.assign(size_t(highest + 1), -1);
        // From the end, so that the first row of an index wins.
        for (size_t row = rows_.size(); row-- > 0;)
            if (rows_[row].packet->index >= 0)
                rowOfIndex_[size_t(rows_[row].packet->index)] = int32_t(row);
        rowOfIndexValid_ = true;
    }
    return packetIndex >= 0 && size_t(packetIndex) < rowOfIndex_.size() ? rowOfIndex_[size_t(packetIndex)] : -1;
}

void LogListModel::EnsureRowVisible(int row)
{
    if (!HasPacket(row) || !host_)
        return;
    host_->ScrollTo(row);
    if (row + 1 < RowCount())
        host_->ScrollTo(row + 1);
    if (row > 0)
        host_->ScrollTo(row - 1);
}

void LogListModel::Select(int row)
{
    if (!HasPacket(row))
        row = -1;
    if (row == selectedRow_)
        return;
    const int previous = selectedRow_;
    selectedRow_ = row;
    if (host_ && previous >= 0)
        host_->RepaintRow(previous);
    CCCPacket* packet = RowPacket(row);
    for (const auto& listener : selectionListeners_)
        listener(packet);
}

void LogListModel::SelectAndShow(int row)
{
    Select(row);
    if (host_)
        host_->ShowSelection(selectedRow_);
}

void LogListModel::FindStep(bool forward)
{
    const int step = forward ? 1 : -1;
    for (int r = (selectedRow_ >= 0 ? selectedRow_ : 0) + step; r >= 0 && r < RowCount(); r += step) {
        if (matcher_ && matcher_(*rows_[size_t(r)].packet, rows_[size_t(r)].idleTimeUs) != -1) {
            SelectAndShow(r);
            EnsureRowVisible(r);
            return;
        }
    }
    if (host_)
        host_->ShowMessage("Message Not Found.");
}

int LogListModel::FindMatchColumn(int row) const
{
    return matcher_ && HasPacket(row) ? matcher_(*rows_[size_t(row)].packet, rows_[size_t(row)].idleTimeUs) : -1;
}

void LogListModel::SortByListColumn(int listColumn)
{
    if (listColumn < 0 || listColumn >= ListColumnCount())
        return;
    const ColumnId column = listColumns_[size_t(listColumn)];
    const bool descending = listColumn == sortColumn_ && !sortDescending_;
    sortColumn_ = listColumn;
    sortDescending_ = descending;

    const CCCPacket* selected = SelectedPacket();
    const int32_t remembered = selected ? selected->index : -1;
    selectedRow_ = -1;
    if (host_)
        host_->ShowSelection(-1);

    // Keys once per row, then one permutation: the texts of a million rows
    // are built once, not once per comparison.
    std::vector<uint32_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0u);
    auto sortBy = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return descending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    };
    if (ColumnSortsByKey(column)) {
        std::vector<int64_t> keys(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i)
            keys[i] = ColumnSortKey(*rows_[i].packet, column, rows_[i].idleTimeUs);
        sortBy(keys);
    } else {
        std::vector<std::u16string> keys(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i)
            keys[i] = Utf8ToUtf16(ColumnText(*rows_[i].packet, column, false, rows_[i].idleTimeUs));
        sortBy(keys);
    }
    std::vector<LogRow> sorted;
    sorted.reserve(rows_.size());
    for (uint32_t i : order)
        sorted.push_back(rows_[i]);
    rows_.swap(sorted);
    rowsInIndexOrder_ = false;
    contextRow_ = -1;
    RefreshMarkerRows();
    NotifyRowsReset();

    const int row = remembered >= 0 ? FindRowByIndex(remembered) : -1;
    if (row >= 0) {
        SelectAndShow(row);
        EnsureRowVisible(row);
    }
}

void LogListModel::RefreshMarkerRows()
{
    const CCaptureStore& store = doc_.Store();
    markerARow_ = markerBRow_ = -1;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (markerARow_ < 0 && rows_[row].packet == store.markerAPacket)
            markerARow_ = int(row);
        if (markerBRow_ < 0 && rows_[row].packet == store.markerBPacket)
            markerBRow_ = int(row);
    }
}

bool LogListModel::CommandEnabled(int command) const
{
    const CCCPacket* context = RowPacket(contextRow_);
    switch (command) {
    case kCmdSetMarker:
        return context && !context->marked;
    case kCmdClearMarker:
        return context && context->marked;
    case kCmdClearAllMarkers:
        return std::any_of(rows_.begin(), rows_.end(), [](const LogRow& r) { return r.packet->marked; });
    case kCmdSetMarkerA:
    case kCmdSetMarkerB:
    case kCmdOriginCurrentPosition:
        return context != nullptr;
    case kCmdClearMarkerA:
        return markerARow_ != -1;
    case kCmdClearMarkerB:
        return markerBRow_ != -1;
    case kCmdOriginAbsolute:
        return true;
    default:
        return false;
    }
}

void LogListModel::MarkersChanged()
{
    doc_.markersChanged = true;
    doc_.modified = true;
}

void LogListModel::SetOrigin(int64_t value)
{
    const int context = contextRow_;
    const CCCPacket* selected = SelectedPacket();
    const int32_t remembered = selected ? selected->index : -1;
    doc_.Store().SetTimeOrigin(value, false);
    MarkersChanged();
    // Display and idle times all change: the rows start over in store order.
    StartRowsOver();
    AppendNewRows();
    const int row = remembered >= 0 ? FindRowByIndex(remembered) : -1;
    if (row >= 0)
        SelectAndShow(row);
    else if (remembered >= 0)
        for (const auto& listener : selectionListeners_)
            listener(nullptr);
    if (context >= 0)
        EnsureRowVisible(context);
}

bool LogListModel::RunCommand(int command)
{
    if (!CommandEnabled(command))
        return false;
    CCaptureStore& store = doc_.Store();
    CCCPacket* context = RowPacket(contextRow_);
    auto repaint = [this](int row) {
        if (host_ && HasPacket(row))
            host_->RepaintRow(row);
    };
    switch (command) {
    case kCmdSetMarker:
    case kCmdClearMarker:
        context->marked = command == kCmdSetMarker;
        repaint(contextRow_);
        break;
    case kCmdClearAllMarkers:
        for (int row = 0; row < RowCount(); ++row) {
            rows_[size_t(row)].packet->marked = false;
            repaint(row);
        }
        break;
    case kCmdSetMarkerA:
    case kCmdSetMarkerB: {
        const bool a = command == kCmdSetMarkerA;
        int& markerRow = a ? markerARow_ : markerBRow_;
        const int previous = markerRow;
        (a ? store.markerAPacket : store.markerBPacket) = context;
        markerRow = contextRow_;
        repaint(previous);
        repaint(markerRow);
        break;
    }
    case kCmdClearMarkerA:
    case kCmdClearMarkerB: {
        const bool a = command == kCmdClearMarkerA;
        int& markerRow = a ? markerARow_ : markerBRow_;
        const int previous = markerRow;
        (a ? store.markerAPacket : store.markerBPacket) = nullptr;
        markerRow = -1;
        repaint(previous);
        break;
    }
    case kCmdOriginAbsolute:
        SetOrigin(0);
        return true;
    case kCmdOriginCurrentPosition:
        SetOrigin(int64_t(context->relTimeUs));
        return true;
    default:
        return false;
    }
    MarkersChanged();
    return true;
}

std::string LogListModel::CellText(int row, int listColumn) const
{
    if (!HasPacket(row) || listColumn < 0 || listColumn >= ListColumnCount())
        return {};
    const LogRow& r = rows_[size_t(row)];
    return CutLongText(ColumnText(*r.packet, listColumns_[size_t(listColumn)], reverseCurrent_, r.idleTimeUs));
}

std::string LogListModel::CellToolTipNote(int row, int listColumn) const
{
    if (!HasPacket(row) || listColumn < 0 || listColumn >= ListColumnCount() ||
        listColumns_[size_t(listColumn)] != kColDescription)
        return {};
    return RecoveredText(*rows_[size_t(row)].packet);
}

Rgb LogListModel::RowBackground(int row) const
{
    const CCCPacket* p = RowPacket(row);
    const CCaptureStore& store = doc_.Store();
    if (row == selectedRow_ && row >= 0)
        return kRowSelected;
    if (!p)
        return row % 2 ? kRowOdd : kRowEven;
    if (p == store.markerAPacket)
        return kRowMarkerA;
    if (p == store.markerBPacket)
        return kRowMarkerB;
    if (IsErrorPacket(*p))
        return kRowError;
    if (IsResetMessage(*p))
        return kRowReset;
    if (p->marked)
        return kRowMarked;
    return row % 2 ? kRowOdd : kRowEven;
}

std::optional<Rgb> LogListModel::RowTextColour(int row) const
{
    const CCCPacket* p = RowPacket(row);
    if (!p)
        return std::nullopt;
    std::optional<Rgb> colour;
    if (p->edgeCount == 0)
        colour = kTextNoEdges;
    if (p->senderSide >= 1 && p->senderSide <= 3)
        colour = kTextSenderSide[p->senderSide - 1];
    return colour;
}

}  // namespace kovaro

namespace kovaro {

Rgb LogListModel::RowDrawnTextColour(int row, Rgb normal) const
{
    return ReadableTextColour(RowTextColour(row).value_or(normal), RowBackground(row));
}

LogListModel::CopiedRows LogListModel::CopyRows(std::vector<int> rows, const std::vector<int>& listColumns) const
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    CopiedRows copied;
    for (int row : rows) {
        if (!HasPacket(row))
            continue;
        for (size_t i = 0; i < listColumns.size(); ++i) {
            const std::string text = CellText(row, listColumns[i]);
            copied.csv += (i ? "," : "") + CsvField(text);
            copied.tabs += (i ? "\t" : "") + TabField(text);
        }
        copied.csv += '\n';
        copied.tabs += '\n';
    }
    return copied;
}

}  // namespace kovaro
