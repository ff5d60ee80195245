#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "load_capture.h"
#include "output_check.h"
#include "pd/column_table.h"
#include "pd/column_text.h"
#include "pd/message_decoder.h"
#include "pd/message_types.h"
#include "pd/packet_texts.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return upper(x) == upper(y);
           });
}

// A column named by its id or its short title; an exact title wins over one
// that only matches without regard to case.
int ColumnFromName(std::string_view name)
{
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error == std::errc() && end == name.data() + name.size())
        return IsColumnId(id) ? id : -1;
    if (const int exact = ColumnIdFromShortTitle(name); exact >= 0)
        return exact;
    for (int column = 0; column < kColumnCount; ++column) {
        if (SameIgnoringCase(name, ColumnShortTitle(column)))
            return column;
    }
    return -1;
}

std::optional<std::vector<ColumnId>> ParseColumns(const std::string& list)
{
    if (list.empty())
        return ShownColumnsInOrder(DefaultColumnInfo);
    std::vector<ColumnId> columns;
    if (Trimmed(list) == "all") {
        for (int column = 0; column < kColumnCount; ++column)
            columns.push_back(ColumnId(column));
        return columns;
    }
    std::string_view rest = list;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view name = Trimmed(rest.substr(0, comma));
        const int column = ColumnFromName(name);
        if (column < 0) {
            std::fprintf(stderr, "kovaro-cli: unknown column '%.*s' (use a ColumnId 0-37 or a short title)\n",
                         int(name.size()), name.data());
            return std::nullopt;
        }
        columns.push_back(ColumnId(column));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return columns;
}

// A configuration that shows exactly `columns` in the given order, so that the
// CSV fields come out of the same column choice as the export's.
ColumnTable TableShowing(const std::vector<ColumnId>& columns)
{
    ColumnTable table = DefaultColumnInfo;
    std::vector<bool> listed(kColumnCount, false);
    int32_t position = 0;
    for (ColumnId column : columns) {
        if (listed[size_t(column)])
            continue;
        listed[size_t(column)] = true;
        table[size_t(column)].shown = 1;
        table[size_t(column)].order = position++;
    }
    for (int column = 0; column < kColumnCount; ++column) {
        if (!listed[size_t(column)]) {
            table[size_t(column)].shown = 0;
            table[size_t(column)].order = position++;
        }
    }
    return table;
}

std::string BytesHex(const CCCPacket& p)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    const int count = std::clamp<int>(p.msgByteCount, 0, kMaxMsgBytes);
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += kDigits[p.msgBytes[size_t(i)] >> 4];
        text += kDigits[p.msgBytes[size_t(i)] & 0xF];
    }
    return text;
}

std::string MessageTypeOf(const CCCPacket& p) { return IsValidMessage(p) ? MessageTypeName(p) : std::string(); }

void PrintJson(CCCPacket& p, int64_t idleTimeUs, bool reverseCurrent)
{
    nlohmann::ordered_json j;
    j["index"] = p.index;
    j["relTimeUs"] = p.relTimeUs;
    j["channel"] = p.channel;
    j["orderedSet"] = p.orderedSet;
    j["preambleFound"] = bool(p.preambleFound);
    j["eopFound"] = bool(p.eopFound);
    j["crcGood"] = bool(p.crcGood);
    j["bytesValid"] = bool(p.bytesValid);
    j["msgByteCount"] = p.msgByteCount;
    j["msgBytes"] = BytesHex(p);
    j["edgeCount"] = p.edgeCount;
    j["bitCount"] = p.bitCount;
    j["preambleLength"] = p.preambleLength;
    j["avgUiUs"] = std::round(double(p.avgUiUs) * 1000.0) / 1000.0;
    j["recovered"] = bool(p.recovered);
    j["senderSide"] = p.senderSide;
    j["messageType"] = MessageTypeOf(p);
    j["description"] = DescriptionText(p);
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    for (int column = 0; column < kColumnCount; ++column)
        columns[std::string(ColumnShortTitle(column))] = ColumnText(p, column, reverseCurrent, idleTimeUs);
    j["columns"] = std::move(columns);
    // Texts are bytes as decoded; a byte dump may hold any value.
    std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

// One row of left-aligned cells two spaces apart, without trailing blanks.
void PrintRow(const std::vector<std::string>& cells, const std::vector<size_t>& widths)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) {
            const size_t pad = widths[i - 1] - cells[i - 1].size() + 2;
            line.append(pad, ' ');
        }
        line += cells[i];
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Shown by the display filter, or every packet without one.
using Shown = std::function<bool(CCCPacket&, int64_t idleTimeUs)>;
// Prints one shown packet.
using PrintPacket = std::function<void(CCCPacket&, int64_t idleTimeUs)>;

// Streams the file and prints every shown packet in store order, each with
// its idle time; false when the file cannot be read.
bool ForEachShownPacket(const std::string& path, const Shown& shown, const PrintPacket& print)
{
    TerminalStatus status(true);
    CCaptureStore store(&status);
    IdleTimeClock clock;
    RecordStream::Handlers handlers;
    handlers.packet = [&](CCCPacket& p) {
        const int64_t idle = clock.Next(p);
        if (shown(p, idle))
            print(p, idle);
        return !OutputFailed();
    };
    return StreamCapture(store, path, handlers);
}

// The widths come from every row first, so that the table is aligned: the
// file is read twice rather than holding all texts of a long capture at once.
bool PrintTable(const std::string& path, const std::vector<ColumnId>& columns, bool reverseCurrent,
                const Shown& shown)
{
    std::vector<std::string> cells(columns.size());
    std::vector<size_t> widths(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        cells[c] = ColumnShortTitle(columns[c]);
        widths[c] = cells[c].size();
    }
    const bool measured = ForEachShownPacket(path, shown, [&](CCCPacket& p, int64_t idle) {
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = std::max(widths[c], ColumnText(p, columns[c], reverseCurrent, idle).size());
    });
    if (!measured)
        return false;
    PrintRow(cells, widths);
    return ForEachShownPacket(path, shown, [&](CCCPacket& p, int64_t idle) {
        for (size_t c = 0; c < columns.size(); ++c)
            cells[c] = ColumnText(p, columns[c], reverseCurrent, idle);
        PrintRow(cells, widths);
    });
}

}  // namespace

int RunDecode(const std::string& path, const DecodeOptions& options)
{
    const std::optional<std::vector<ColumnId>> columns = ParseColumns(options.columns);
    if (!columns)
        return 2;
    std::optional<PacketCriteria> filter;
    if (!options.filter.empty() && !(filter = ParseCriteriaOption(options.filter)))
        return 2;
    ColumnSearchCache textSearch;
    const Shown shown = [&](CCCPacket& p, int64_t idle) {
        return !filter || !IsFilteredOut(true, *filter, p, options.reverseCurrent, idle, textSearch);
    };
    bool read = false;
    switch (options.format) {
    case DecodeFormat::Table:
        read = PrintTable(path, *columns, options.reverseCurrent, shown);
        break;
    case DecodeFormat::Csv: {
        const ColumnTable table = TableShowing(*columns);
        read = ForEachShownPacket(path, shown, [&](CCCPacket& p, int64_t idle) {
            std::printf("%s\n", CsvRow(p, true, options.reverseCurrent, idle, table).c_str());
        });
        break;
    }
    case DecodeFormat::Jsonl:
        read = ForEachShownPacket(path, shown,
                                  [&](CCCPacket& p, int64_t idle) { PrintJson(p, idle, options.reverseCurrent); });
        break;
    }
    return FinishOutput(read ? 0 : 1);
}

}  // namespace kovaro::cli
