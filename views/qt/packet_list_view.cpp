#include "views/qt/packet_list_view.h"

#include <QHeaderView>

#include "views/qt/elided_tool_tip.h"
#include "views/qt/text_measure.h"

namespace kovaro {

CPDPacketListView::CPDPacketListView(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(kFieldColumnCount);
    QStringList titles;
    for (const FieldListColumn& column : kFieldListColumns)
        titles << QString::fromUtf8(column.title.data(), qsizetype(column.title.size()));
    setHorizontalHeaderLabels(titles);
    const auto widths = FittedFieldListWidths(MeasureIn(fontMetrics()));
    for (int i = 0; i < kFieldColumnCount; ++i)
        horizontalHeader()->resizeSection(i, widths[size_t(i)]);
    setItemDelegate(new ElidedToolTipDelegate(this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
}

void CPDPacketListView::Refill(const CCCPacket* packet, uint32_t selectionCode)
{
    model_.Refill(packet, selectionCode);
    clearContents();
    const auto& rows = model_.Rows();
    setRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kFieldColumnCount; ++c)
            setItem(int(r), c, new QTableWidgetItem(QString::fromStdString(rows[r][size_t(c)])));
}

}  // namespace kovaro
