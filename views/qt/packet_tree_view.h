#pragma once
// The tree of the selected packet: shows the tree model's nodes and tells it
// which node the user selects.
#include <QTreeWidget>

#include "views/packet_tree_model.h"

namespace kovaro {

class CPDPacketTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CPDPacketTreeView(QWidget* parent = nullptr);

    // Shows `packet`; the tree is rebuilt only when it is another packet.
    void Update(const CCCPacket* packet);
    PacketTreeModel& Model() { return model_; }
    // Selects the node with this code, as a click does; false when there is none.
    bool SelectCode(uint32_t code);
    QTreeWidgetItem* ItemOf(uint32_t code) const;

signals:
    void selectionCodeChanged(uint32_t code);

private:
    void Fill();
    QTreeWidgetItem* AddItem(const PacketTreeNode& node, QTreeWidgetItem* parent);

    PacketTreeModel model_;
    bool filling_ = false;
};

}  // namespace kovaro
