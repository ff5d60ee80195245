#pragma once
// The structure of the selected packet as a small tree: the packet, its
// message header, its data objects or extended header and extended data, and
// the reassembled data block of a chunked message. The widget only shows the
// nodes; selecting one tells the field list which part to show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/cc_packet.h"
#include "views/selection_code.h"

namespace kovaro {

struct PacketTreeNode {
    std::string text;
    uint32_t code = kSelectNone;
    bool expanded = false;
    std::vector<PacketTreeNode> children;
};

class PacketTreeModel {
public:
    // Called with the new selection code whenever the selection changes, by
    // the user or by a rebuild.
    using SelectionListener = std::function<void(uint32_t code)>;
    void SetSelectionListener(SelectionListener listener) { listener_ = std::move(listener); }

    // Rebuilds when `packet` is not the packet shown; true when it did.
    // Selecting another row that refers to the same packet keeps the tree.
    bool Update(const CCCPacket* packet);
    void Rebuild(const CCCPacket* packet);

    // The user selects the node with this code; false (and no change) when no
    // node has it.
    bool Select(uint32_t code);

    const CCCPacket* Packet() const { return packet_; }
    const std::vector<PacketTreeNode>& Nodes() const { return nodes_; }
    uint32_t SelectionCode() const { return selectionCode_; }
    // The node the view scrolls into view after a rebuild (the header).
    uint32_t VisibleCode() const { return visibleCode_; }
    const PacketTreeNode* FindNode(uint32_t code) const;

private:
    void SetSelection(uint32_t code);

    const CCCPacket* packet_ = nullptr;
    std::vector<PacketTreeNode> nodes_;
    uint32_t selectionCode_ = kSelectNone;
    uint32_t visibleCode_ = kSelectNone;
    SelectionListener listener_;
};

// The node lines of a run of data: "+%03Xh : " and the bytes as "%02X", then
// "h", one line per 16 bytes, with codes `kind` + offset.
std::vector<PacketTreeNode> DataLineNodes(const uint8_t* bytes, int count, uint32_t kind);

}  // namespace kovaro
