#include "views/qt/elided_tool_tip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace kovaro {

bool ShowToolTipWhenCut(QHelpEvent* event, QAbstractItemView* view, const QFontMetrics& metrics, const QString& text,
                        int room)
{
    if (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
        QToolTip::showText(event->globalPos(), text, view);
    else
        QToolTip::hideText();
    return true;
}

bool ElidedToolTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle* style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
    // Qt keeps a margin on both sides of the text inside that rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return ShowToolTipWhenCut(event, view, opt.fontMetrics, opt.text, textRect.width() - 2 * margin);
}

}  // namespace kovaro
