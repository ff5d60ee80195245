// kovaro-cli fields: the detail views of one packet in a terminal, the tree
// with its selection codes and the field list of one node.
#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "load_capture.h"
#include "output_check.h"
#include "pd/field_table_dump.h"
#include "terminal_status.h"
#include "views/packet_field_list_model.h"
#include "views/packet_tree_model.h"

namespace kovaro::cli {
namespace {

// "02000000", "0x02000000" or "02000000h".
std::optional<uint32_t> ParseCode(std::string text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.pop_back();
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t code = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        code = code << 4 | uint32_t(digit);
    }
    return code;
}

void PrintNodes(const std::vector<PacketTreeNode>& nodes, int depth, uint32_t selected)
{
    for (const PacketTreeNode& node : nodes) {
        std::printf("%*s[%08X] %s%s\n", 2 * depth, "", unsigned(node.code), node.text.c_str(),
                    node.code == selected ? "  (selected)" : "");
        PrintNodes(node.children, depth + 1, selected);
    }
}

// Columns padded to their widest cell, two spaces apart; nothing trails a line.
void PrintRows(const std::vector<FieldListRow>& rows)
{
    std::array<size_t, kFieldColumnCount> widths{};
    for (int c = 0; c < kFieldColumnCount; ++c)
        widths[size_t(c)] = kFieldListColumns[size_t(c)].title.size();
    for (const FieldListRow& row : rows)
        for (int c = 0; c < kFieldColumnCount; ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], row[size_t(c)].size());

    auto printLine = [&](auto cell) {
        std::string line;
        for (int c = 0; c < kFieldColumnCount; ++c) {
            std::string text(cell(c));
            if (c + 1 < kFieldColumnCount)
                text.resize(widths[size_t(c)], ' ');
            line += text;
            if (c + 1 < kFieldColumnCount)
                line += "  ";
        }
        line.erase(line.find_last_not_of(' ') + 1);
        std::printf("%s\n", line.c_str());
    };
    printLine([](int c) { return std::string(kFieldListColumns[size_t(c)].title); });
    for (const FieldListRow& row : rows)
        printLine([&](int c) { return row[size_t(c)]; });
}

}  // namespace

int RunFieldsDumpTables()
{
    DumpFieldTables(std::cout);
    return FinishOutput(0);
}

int RunFields(const std::string& path, long long packetNumber, const std::string& node)
{
    std::optional<uint32_t> code;
    if (!node.empty()) {
        code = ParseCode(node);
        if (!code) {
            std::fprintf(stderr, "kovaro-cli: '%s' is not a node code (hexadecimal, e.g. 02000000)\n", node.c_str());
            return 1;
        }
    }

    TerminalStatus status;
    CCaptureStore store(&status);
    if (!LoadCapture(store, path))
        return 1;
    if (packetNumber < 0 || static_cast<unsigned long long>(packetNumber) >= store.PacketCount()) {
        std::fprintf(stderr, "kovaro-cli: no packet %lld in '%s' (it holds %zu packets, numbered from 0)\n",
                     packetNumber, path.c_str(), store.PacketCount());
        return 1;
    }
    const CCCPacket* packet = store.PacketAt(size_t(packetNumber));

    PacketTreeModel tree;
    PacketFieldListModel fields;
    tree.SetSelectionListener([&](uint32_t selected) { fields.Refill(tree.Packet(), selected); });
    tree.Rebuild(packet);
    if (code && !tree.Select(*code)) {
        std::fprintf(stderr, "kovaro-cli: packet %lld has no node %08X\n", packetNumber, unsigned(*code));
        return 1;
    }

    PrintNodes(tree.Nodes(), 0, tree.SelectionCode());
    std::printf("\n");
    if (fields.Rows().empty())
        std::printf("(no fields)\n");
    else
        PrintRows(fields.Rows());
    return FinishOutput(0);
}

}  // namespace kovaro::cli
