#pragma once
// A cell whose text does not fit shows the whole text as its tooltip.
#include <QStyledItemDelegate>

class QHelpEvent;

namespace kovaro {

// Shows `text` as the tooltip when it is wider than `room` pixels in
// `metrics`, hides any tooltip otherwise; true when the event was handled.
bool ShowToolTipWhenCut(QHelpEvent* event, QAbstractItemView* view, const QFontMetrics& metrics, const QString& text,
                        int room);

// For lists drawn by Qt's own delegate: the field list and the tree.
class ElidedToolTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

}  // namespace kovaro
