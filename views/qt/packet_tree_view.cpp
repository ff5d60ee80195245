#include "views/qt/packet_tree_view.h"

#include <QHeaderView>

#include "views/qt/elided_tool_tip.h"

namespace kovaro {

namespace {
constexpr int kCodeRole = Qt::UserRole;
}

CPDPacketTreeView::CPDPacketTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setItemDelegate(new ElidedToolTipDelegate(this));
    // The selection stays as visible when the tree loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    model_.SetSelectionListener([this](uint32_t code) { emit selectionCodeChanged(code); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (filling_ || !current)
            return;
        model_.Select(current->data(0, kCodeRole).toUInt());
    });
}

void CPDPacketTreeView::Update(const CCCPacket* packet)
{
    if (model_.Update(packet))
        Fill();
}

QTreeWidgetItem* CPDPacketTreeView::AddItem(const PacketTreeNode& node, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(node.text));
    item->setData(0, kCodeRole, node.code);
    for (const PacketTreeNode& child : node.children)
        AddItem(child, item);
    item->setExpanded(node.expanded);
    return item;
}

void CPDPacketTreeView::Fill()
{
    filling_ = true;
    clear();
    for (const PacketTreeNode& node : model_.Nodes())
        AddItem(node, nullptr);
    // The packet node opens so that the header the model selected shows.
    if (topLevelItemCount() > 0)
        topLevelItem(0)->setExpanded(true);
    if (QTreeWidgetItem* selected = ItemOf(model_.SelectionCode()))
        setCurrentItem(selected);
    if (QTreeWidgetItem* visible = ItemOf(model_.VisibleCode()))
        scrollToItem(visible);
    filling_ = false;
}

QTreeWidgetItem* CPDPacketTreeView::ItemOf(uint32_t code) const
{
    if (code == kSelectNone)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<CPDPacketTreeView*>(this)); *it; ++it)
        if ((*it)->data(0, kCodeRole).toUInt() == code)
            return *it;
    return nullptr;
}

bool CPDPacketTreeView::SelectCode(uint32_t code)
{
    QTreeWidgetItem* item = ItemOf(code);
    if (!item)
        return false;
    setCurrentItem(item);
    return true;
}

}  // namespace kovaro
