#pragma once
// The frame's find, display-filter and column commands: the find and filter
// criteria (owned here for the frame's life), their dialogs, the filter field
// above the message list, and the list's rebuild after each change.
#include <QIcon>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "views/message_search.h"

class QAction;
class QDialog;
class QLineEdit;
class QWidget;

namespace kovaro {

class CKvLogView;
struct PacketStats;

// The toolbar picture of one of these commands; empty for any other.
QIcon FindFilterIcon(int command);

class FindFilterCommands : public QObject {
    Q_OBJECT
public:
    // How long typing in the filter field pauses before the list follows.
    static constexpr int kFilterPauseMs = 300;

    FindFilterCommands(CKvLogView& list, const bool& reverseCurrent, std::function<const PacketStats*()> stats,
                       QWidget* dialogParent);

    // The filter field and the list in one pane, the field on top.
    QWidget* ListPane();
    QLineEdit* FilterField() const { return filterField_; }

    // True when the command is one of these; it has then run.
    bool Run(int command);
    // "Disable Display Filters" is checked while the filter is off.
    void UpdateCommandUi(QAction* disableFilters) const;

    MessageSearch& Search() { return search_; }
    // Runs a dialog modally; the wiring tests answer in its place.
    void SetDialogRunner(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

signals:
    // The criteria or the columns changed what the list shows.
    void listRebuilt();

private:
    void Find();
    void FilterSettings();
    void ToggleFilter();
    void ColumnSettings();
    void Rebuild(bool keepLiveColumns);
    void ApplyFilterField();

    CKvLogView& list_;
    MessageSearch search_;
    std::function<const PacketStats*()> stats_;
    QWidget* dialogParent_;
    std::function<int(QDialog&)> runDialog_;
    QLineEdit* filterField_ = nullptr;
    QTimer filterPause_;
};

}  // namespace kovaro
