#include "views/packet_tree_model.h"

#include <algorithm>

#include "capture/text_format.h"
#include "pd/field_decoder.h"
#include "pd/message_header.h"
#include "pd/message_types.h"
#include "pd/packet_texts.h"

namespace kovaro {
namespace {

constexpr int kBytesPerLine = 16;

const PacketTreeNode* FindIn(const std::vector<PacketTreeNode>& nodes, uint32_t code)
{
    for (const PacketTreeNode& node : nodes) {
        if (node.code == code)
            return &node;
        if (const PacketTreeNode* found = FindIn(node.children, code))
            return found;
    }
    return nullptr;
}

PacketTreeNode Node(std::string text, uint32_t code)
{
    PacketTreeNode node;
    node.text = std::move(text);
    node.code = code;
    return node;
}

// The message area holds at most this many bytes; a count beyond it is never
// trusted.
int CountedBytes(const CCCPacket& packet) { return std::clamp<int>(packet.msgByteCount, 0, kMaxMsgBytes); }

}  // namespace

std::vector<PacketTreeNode> DataLineNodes(const uint8_t* bytes, int count, uint32_t kind)
{
    std::vector<PacketTreeNode> lines;
    for (int offset = 0; offset < count; offset += kBytesPerLine) {
        std::string text = Format("+%03Xh : ", unsigned(offset));
        const int end = std::min(count, offset + kBytesPerLine);
        for (int i = offset; i < end; ++i)
            text += Format("%02X", bytes[i]);
        text += 'h';
        lines.push_back(Node(std::move(text), kind + uint32_t(offset)));
    }
    return lines;
}

bool PacketTreeModel::Update(const CCCPacket* packet)
{
    if (packet == packet_)
        return false;
    Rebuild(packet);
    return true;
}

void PacketTreeModel::Rebuild(const CCCPacket* packet)
{
    nodes_.clear();
    selectionCode_ = kSelectNone;
    visibleCode_ = kSelectNone;
    packet_ = packet;
    if (!packet) {
        SetSelection(kSelectNone);
        return;
    }

    PacketTreeNode root = Node(Format("Packet #%d", packet->index), kSelectPacket);
    if (packet->recovered) {
        // Says why a packet the plain reading would show as damaged has a message.
        root.children.push_back(Node(RecoveredText(*packet), kSelectPacket));
        root.expanded = true;
    }
    const uint32_t os = packet->orderedSet;
    uint32_t selected = kSelectNone;
    std::vector<PacketTreeNode> topLevelAfter;
    if (os == kOsSop || os == kOsSopPrime || os == kOsSopDoublePrime) {
        const uint16_t header = messageHeader(*packet);
        root.children.push_back(Node(Format("Message Header=%04Xh", unsigned(header)), kSelectMessageHeader));
        // The field list starts on the header, not on the whole packet.
        selected = kSelectMessageHeader;

        if (!HeaderExtended(header)) {
            // Read as the field list reads them: an object the packet does
            // not carry shows as 0.
            const ShownData data = ShownData::Message(*packet);
            const int objects = int(HeaderObjectCount(header));
            for (int n = 1; n <= objects; ++n)
                root.children.push_back(Node(
                    Format("Data Object [%d] = %08Xh", n, unsigned(data.Value(16 + 32 * (n - 1), 32))),
                    DataObjectCode(n - 1)));
        } else {
            const uint16_t extHeader = extendedHeader(*packet);
            root.children.push_back(
                Node(Format("Extended Message Header=%04Xh", unsigned(extHeader)), kSelectExtendedHeader));
            const int dataSize = int(ExtHeaderDataSize(extHeader));
            if (dataSize != 0) {
                // Only the bytes this chunk carries, never more than were assembled.
                const int counted = CountedBytes(*packet);
                const int shown = counted < kExtendedDataOffset ? 0 : std::min(dataSize, counted - kExtendedDataOffset);
                PacketTreeNode data = Node(Format("Extended Data (%dbytes)", shown), kSelectExtendedData);
                data.children = DataLineNodes(packet->msgBytes.data() + kExtendedDataOffset, shown, kSelectExtendedData);
                data.expanded = true;
                root.children.push_back(std::move(data));
            }
        }

        if (packet->extBuffer && packet->extTotalSize != 0) {
            PacketTreeNode block =
                Node(Format("Total Extended Data Block (%dbytes)", int(packet->extTotalSize)), kSelectBlock);
            const ShownData data = ShownData::Block(*packet);
            const int available = int(data.Size());
            const int type = IsExtendedMessage(*packet) ? MessageTypeCode(*packet) : -1;
            if (type == kExtEprSourceCapabilities || type == kExtEprSinkCapabilities) {
                for (int k = 0; k < available / 4; ++k)
                    block.children.push_back(Node(Format("Data Object [%d] = %08Xh", k + 1,
                                                         unsigned(data.Value(32 * k, 32))),
                                                  BlockDataObjectCode(k)));
            } else {
                block.children = DataLineNodes(packet->extBuffer->data(), available, kSelectBlock);
            }
            block.expanded = true;
            topLevelAfter.push_back(std::move(block));
        }
        // Scrolling the header into view opens the packet node.
        root.expanded = true;
        visibleCode_ = kSelectMessageHeader;
    }
    nodes_.push_back(std::move(root));
    for (PacketTreeNode& node : topLevelAfter)
        nodes_.push_back(std::move(node));
    SetSelection(selected);
}

bool PacketTreeModel::Select(uint32_t code)
{
    if (!FindNode(code))
        return false;
    SetSelection(code);
    return true;
}

const PacketTreeNode* PacketTreeModel::FindNode(uint32_t code) const { return FindIn(nodes_, code); }

void PacketTreeModel::SetSelection(uint32_t code)
{
    selectionCode_ = code;
    if (listener_)
        listener_(code);
}

}  // namespace kovaro
