#include "views/qt/kv_log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include "app/command_table.h"
#include "views/qt/elided_tool_tip.h"
#include "views/qt/text_measure.h"

namespace kovaro {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb ToRgb(const QColor& c) { return Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())}; }

// The label (list column 0) is inset by 2 pixels on each side and fitted
// with a margin of 4; the other cells by 6 and 12.
int CellInset(int column) { return column == 0 ? 2 : 6; }
int CellMargin(int column) { return column == 0 ? 4 : 12; }

// Context menu "LogView", in menu order; 0 opens the origin submenu.
struct MenuItem {
    int command;
    const char* label;
};
constexpr MenuItem kMarkerItems[] = {
    {kCmdSetMarker, "Set Marker"},     {kCmdClearMarker, "Clear Marker"},     {kCmdClearAllMarkers, "Clear All Markers"},
    {kCmdSetMarkerA, "Set Marker A"},  {kCmdClearMarkerA, "Clear Marker A"},  {kCmdSetMarkerB, "Set Marker B"},
    {kCmdClearMarkerB, "Clear Marker B"},
};
constexpr MenuItem kOriginItems[] = {
    {kCmdOriginAbsolute, "Absolute"},
    {kCmdOriginCurrentPosition, "Current Position"},
};

}  // namespace

LogTableModel::LogTableModel(LogListModel& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int LogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= list_.RowCount() || index.column() >= list_.ListColumnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(list_.CellText(row, index.column()));
    case Qt::BackgroundRole:
        return ToQColor(list_.RowBackground(row));
    case Qt::ForegroundRole:
        if (list_.RowTextColour(row))
            return ToQColor(list_.RowDrawnTextColour(row, Rgb{0, 0, 0}));
        return {};
    default:
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= list_.ListColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(ColumnShortTitle(list_.ListColumnId(section)).data(),
                                 qsizetype(ColumnShortTitle(list_.ListColumnId(section)).size()));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool LogTableModel::Sync()
{
    const int rows = list_.RowCount();
    const int columns = list_.ListColumnCount();
    if (columns != columns_ || list_.columnsGeneration() != columnsGeneration_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        columnsGeneration_ = list_.columnsGeneration();
        resetPending_ = false;
        endResetModel();
        return true;
    }
    if ((resetPending_ || rows < rows_) && rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        rows_ = 0;
        endRemoveRows();
    }
    resetPending_ = false;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    return false;
}

void LogTableModel::RowChanged(int row)
{
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

LogRowDelegate::LogRowDelegate(CKvLogView& view) : QStyledItemDelegate(&view), view_(view) {}

void LogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const LogListModel& list = view_.Model();
    const int row = index.row();
    const int column = index.column();
    if (row >= list.RowCount() || column >= list.ListColumnCount())
        return;
    painter->save();
    painter->fillRect(option.rect, ToQColor(list.RowBackground(row)));
    const Rgb textColour = list.RowDrawnTextColour(row, ToRgb(option.palette.color(QPalette::Text)));
    const QFontMetrics metrics(option.font);
    const bool label = column == 0;
    const QRect rect = option.rect.adjusted(CellInset(column), 0, -CellInset(column), 0);
    const FittedText fitted =
        FitText(list.CellText(row, column), rect.width(), CellMargin(column), MeasureIn(metrics));
    const QString text = QString::fromStdString(fitted.text);
    const int textWidth = metrics.horizontalAdvance(text);
    if (!label && list.FindMatchColumn(row) == list.ListColumnId(column))
        painter->fillRect(QRect(rect.left(), rect.top(), textWidth, rect.height()), QColor(0, 255, 0));
    painter->setFont(option.font);
    painter->setPen(ToQColor(textColour));
    painter->drawText(rect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), text);
    // Every exact occurrence of the find text is marked red on green.
    const QString wanted = QString::fromUtf8(list.FindText().data(), qsizetype(list.FindText().size()));
    for (qsizetype at = wanted.isEmpty() ? -1 : text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        const QRect mark(rect.left() + metrics.horizontalAdvance(text.left(at)), rect.top(),
                         metrics.horizontalAdvance(wanted), rect.height());
        painter->fillRect(mark, QColor(0, 255, 0));
        painter->setPen(QColor(255, 0, 0));
        painter->drawText(mark, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), wanted);
    }
    if (label && view_.hasFocus() && view_.currentIndex().row() == row) {
        QStyleOptionFocusRect focus;
        focus.rect = QRect(rect.left(), option.rect.top(), textWidth + 6, option.rect.height());
        focus.palette = option.palette;
        view_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &view_);
    }
    painter->restore();
}

QSize LogRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    const QString text = QString::fromStdString(view_.Model().CellText(index.row(), index.column()));
    return QSize(metrics.horizontalAdvance(text) + 2 * CellInset(index.column()) + CellMargin(index.column()) + kGridLine,
                 metrics.height() + 4);
}

bool LogRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const int column = index.column();
    const QString text = QString::fromStdString(view_.Model().CellText(index.row(), column));
    const std::string note = view_.Model().CellToolTipNote(index.row(), column);
    if (!note.empty()) {
        QToolTip::showText(event->globalPos(), text + QLatin1Char('\n') + QString::fromStdString(note), view);
        return true;
    }
    return ShowToolTipWhenCut(event, view, QFontMetrics(option.font), text,
                              option.rect.width() - 2 * CellInset(column) - CellMargin(column));
}

CKvLogView::CKvLogView(CKvDoc& doc, const ColumnTable& columns, const bool& reverseCurrent, QWidget* parent)
    : QTableView(parent), list_(doc, columns, reverseCurrent), table_(list_), delegate_(*this)
{
    list_.SetHost(this);
    list_.SetRowsResetListener([this] { table_.MarkReset(); });
    list_.AddSelectionListener([this](CCCPacket* packet) { emit packetSelected(packet); });
    setModel(&table_);
    setItemDelegate(&delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Uniform rows: Qt then never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Tab leaves the list for the next pane instead of walking its cells.
    setTabKeyNavigation(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CKvLogView::SortByHeader);
    // The selection, not the current cell, decides the selected row: Qt sets
    // a current cell on focus without the user choosing a row.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (CCCPacket* packet = list_.RowPacket(index.row()))
            emit packetDoubleClicked(packet);
    });
    showMessage_ = [this](const QString& text) { QMessageBox::information(this, QString::fromUtf8(kAppTitle.data()), text); };
}

CKvLogView::~CKvLogView() { list_.SetHost(nullptr); }

void CKvLogView::SyncWidget()
{
    if (table_.Sync()) {
        // New columns take their configured widths.
        for (int i = 0; i < list_.ListColumnCount(); ++i)
            horizontalHeader()->resizeSection(i, list_.ColumnWidth(i));
    }
    ShowSortIndicator();
    ApplySelection();
}

void CKvLogView::ApplySelection()
{
    const int row = list_.selectedRow();
    const QModelIndex current = selectionModel()->currentIndex();
    const bool inStep = row >= 0 ? current.isValid() && current.row() == row && selectionModel()->isRowSelected(row)
                                 : !selectionModel()->hasSelection();
    if (inStep)
        return;
    applying_ = true;
    if (row >= 0 && row < table_.rowCount())
        selectionModel()->setCurrentIndex(table_.index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
    applying_ = false;
}

void CKvLogView::OnSelectionChanged()
{
    if (applying_)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    list_.Select(rows.isEmpty() ? -1 : rows.first().row());
}

void CKvLogView::ShowSortIndicator()
{
    const int column = list_.sortColumn();
    horizontalHeader()->setSortIndicator(column, list_.sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CKvLogView::CopySelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The shown columns in the order the header shows them.
    std::vector<int> columns;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!horizontalHeader()->isSectionHidden(logical))
            columns.push_back(logical);
    }
    const LogListModel::CopiedRows copied = list_.CopyRows(rows, columns);
    if (copied.csv.empty())
        return;
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(copied.tabs));
    mime->setData(QStringLiteral("text/csv"), QByteArray::fromStdString(copied.csv));
    QApplication::clipboard()->setMimeData(mime);
}

void CKvLogView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CKvLogView::OnUpdate(bool liveRecording, bool autoScroll)
{
    if (!list_.initialised())
        list_.RebuildList();
    else
        list_.OnDocumentUpdate(liveRecording, autoScroll);
    SyncWidget();
}

void CKvLogView::RebuildList()
{
    list_.RebuildList();
    SyncWidget();
}

void CKvLogView::OnDeleteContents()
{
    list_.OnDeleteContents();
    SyncWidget();
}

void CKvLogView::SelectRow(int row)
{
    if (row < 0 || row >= table_.rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(table_.index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CKvLogView::SortByHeader(int listColumn)
{
    list_.SortByListColumn(listColumn);
    SyncWidget();
    viewport()->update();
}

std::vector<LogListModel::LiveColumn> CKvLogView::LiveColumns() const
{
    std::vector<LogListModel::LiveColumn> live;
    for (int i = 0; i < list_.ListColumnCount(); ++i)
        live.push_back({horizontalHeader()->sectionSize(i), horizontalHeader()->visualIndex(i)});
    return live;
}

void CKvLogView::ScrollTo(int row)
{
    SyncWidget();
    if (row >= 0 && row < table_.rowCount())
        scrollTo(table_.index(row, 0));
}

void CKvLogView::ShowSelection(int)
{
    SyncWidget();
    ApplySelection();
}

void CKvLogView::RepaintRow(int row) { table_.RowChanged(row); }

void CKvLogView::ShowMessage(const std::string& text)
{
    if (showMessage_)
        showMessage_(QString::fromStdString(text));
}

void CKvLogView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        list_.SetContextRow(index.isValid() ? index.row() : -1);
        return;  // the right button does not move the selection
    }
    QTableView::mousePressEvent(event);
}

QMenu* CKvLogView::ContextMenuFor(int row)
{
    list_.SetContextRow(row);
    delete contextMenu_;
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("LogView"));
    auto add = [this](QMenu* menu, const MenuItem& item) {
        QAction* action = menu->addAction(QString::fromUtf8(item.label));
        action->setData(item.command);
        action->setEnabled(list_.CommandEnabled(item.command));
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    for (const MenuItem& item : kMarkerItems)
        add(contextMenu_, item);
    QMenu* origin = contextMenu_->addMenu(QStringLiteral("Set Time Stamp Origin"));
    for (const MenuItem& item : kOriginItems)
        add(origin, item);
    QAction* columns = contextMenu_->addAction(QStringLiteral("Column Settings"));
    columns->setData(int(kCmdColumnSettings));
    connect(columns, &QAction::triggered, this, &CKvLogView::columnSettingsRequested);
    return contextMenu_;
}

void CKvLogView::contextMenuEvent(QContextMenuEvent* event)
{
    // The row comes from the right-button press; the menu key acts on the current row.
    const int row = event->reason() == QContextMenuEvent::Mouse ? list_.contextRow() : currentIndex().row();
    ContextMenuFor(row)->popup(event->globalPos());
}

bool CKvLogView::RunCommand(int command)
{
    const bool ran = list_.RunCommand(command);
    SyncWidget();
    viewport()->update();
    if (ran)
        emit markersChanged();
    return ran;
}

void CKvLogView::FindStep(bool forward)
{
    list_.FindStep(forward);
    SyncWidget();
    viewport()->update();
}

void CKvLogView::SetListFont(const QFont& font)
{
    setFont(font);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

}  // namespace kovaro
