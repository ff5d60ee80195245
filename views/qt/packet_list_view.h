#pragma once
// The field list of the selected packet and tree node: shows the field list
// model's rows.
#include <QTableWidget>

#include "views/packet_field_list_model.h"

namespace kovaro {

class CPDPacketListView : public QTableWidget {
    Q_OBJECT
public:
    explicit CPDPacketListView(QWidget* parent = nullptr);

    // Rebuilds every row for the packet and the tree's selection code.
    void Refill(const CCCPacket* packet, uint32_t selectionCode);
    PacketFieldListModel& Model() { return model_; }

private:
    PacketFieldListModel model_;
};

}  // namespace kovaro
