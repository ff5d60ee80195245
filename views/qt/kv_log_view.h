#pragma once
// The message list widget: a QTableView over the list model, painting each
// row itself (colours, fitted texts) and forwarding clicks, the context menu
// and header clicks to the model. Qt asks only for the rows it paints, so the
// cost of a row is its sixteen bytes in the model.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "views/log_list_model.h"

class QMenu;

namespace kovaro {

// Qt's view of the list model. Rows reach Qt only through Sync(), so that
// every change is announced before Qt sees it.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(LogListModel& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Publishes the list model's rows: new columns reset everything; rows
    // that started over or changed order are removed and inserted again, so
    // the header keeps the user's widths and column order; else the appended
    // rows are inserted. True when the columns were reset.
    bool Sync();
    void MarkReset() { resetPending_ = true; }
    void RowChanged(int row);

private:
    LogListModel& list_;
    int rows_ = 0;
    int columns_ = 0;
    int columnsGeneration_ = -1;
    bool resetPending_ = true;
};

class CKvLogView;

class LogRowDelegate : public QStyledItemDelegate {
public:
    explicit LogRowDelegate(CKvLogView& view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Wide enough for the whole text with the cell's margins, so that a
    // double click on a header divider fits the column.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cut text shows whole as the cell's tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    CKvLogView& view_;
};

class CKvLogView : public QTableView, private LogViewHost {
    Q_OBJECT
public:
    CKvLogView(CKvDoc& doc, const ColumnTable& columns, const bool& reverseCurrent, QWidget* parent = nullptr);
    ~CKvLogView() override;

    LogListModel& Model() { return list_; }
    LogTableModel& TableModel() { return table_; }

    // A document update: the first builds the columns, later ones append rows.
    void OnUpdate(bool liveRecording, bool autoScroll);
    void RebuildList();
    void OnDeleteContents();
    void SelectRow(int row);  // as a click on the row
    void SortByHeader(int listColumn);  // as a click on the header
    std::vector<LogListModel::LiveColumn> LiveColumns() const;

    // The "LogView" context menu for a right-button press on `row` (-1: empty space).
    QMenu* ContextMenuFor(int row);
    // Runs a context-menu command on the context row, as the menu does.
    bool RunCommand(int command);

    void SetListFont(const QFont& font);
    void SetMessageFunction(std::function<void(const QString&)> show) { showMessage_ = std::move(show); }

signals:
    void packetSelected(kovaro::CCCPacket* packet);
    void packetDoubleClicked(kovaro::CCCPacket* packet);
    // A marker or origin command changed the document.
    void markersChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ScrollTo(int row) override;
    void ShowSelection(int row) override;
    void RepaintRow(int row) override;
    void ShowMessage(const std::string& text) override;
    void SyncWidget();
    void ApplySelection();
    void OnSelectionChanged();
    void ShowSortIndicator();
    // Ctrl+C: the selected rows as CSV lines and as tab-separated text.
    void CopySelectedRows();

    LogListModel list_;
    LogTableModel table_;
    LogRowDelegate delegate_;
    QMenu* contextMenu_ = nullptr;
    bool applying_ = false;
    std::function<void(const QString&)> showMessage_;
};

}  // namespace kovaro
