#include "app/qt/find_filter_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/command_table.h"
#include "pd/column_table.h"
#include "views/qt/kv_log_view.h"
#include "views/qt/log_view_cfg_dlg.h"
#include "views/qt/packet_find_dlg.h"

namespace kovaro {

namespace {

// Escape empties the field; the list follows at once, without the pause.
class EscapableField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
            clear();
            if (onEscape)
                onEscape();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

QIcon FindFilterIcon(int command)
{
    switch (command) {
    case kCmdFind:
        return QIcon(QStringLiteral(":/icons/find.svg"));
    case kCmdFindPrev:
        return QIcon(QStringLiteral(":/icons/find_prev.svg"));
    case kCmdFindNext:
        return QIcon(QStringLiteral(":/icons/find_next.svg"));
    case kCmdDisplayFilterSettings:
        return QIcon(QStringLiteral(":/icons/display_filter.svg"));
    case kCmdDisableDisplayFilters:
        return QIcon(QStringLiteral(":/icons/disable_filters.svg"));
    default:
        return {};
    }
}

FindFilterCommands::FindFilterCommands(CKvLogView& list, const bool& reverseCurrent,
                                       std::function<const PacketStats*()> stats, QWidget* dialogParent)
    : QObject(dialogParent),
      list_(list),
      search_(list.Model(), reverseCurrent),
      stats_(std::move(stats)),
      dialogParent_(dialogParent),
      runDialog_([](QDialog& dialog) { return dialog.exec(); })
{
    filterPause_.setSingleShot(true);
    filterPause_.setInterval(kFilterPauseMs);
    connect(&filterPause_, &QTimer::timeout, this, &FindFilterCommands::ApplyFilterField);
}

QWidget* FindFilterCommands::ListPane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* field = new EscapableField;
    field->setObjectName(QStringLiteral("FilterField"));
    field->setPlaceholderText(QStringLiteral("Filter: show only messages containing this text (Esc clears)"));
    field->setClearButtonEnabled(true);
    field->onEscape = [this] {
        filterPause_.stop();
        ApplyFilterField();
    };
    filterField_ = field;
    connect(field, &QLineEdit::textChanged, this, [this] { filterPause_.start(); });
    layout->addWidget(field);
    layout->addWidget(&list_, 1);
    return pane;
}

bool FindFilterCommands::Run(int command)
{
    switch (command) {
    case kCmdFind:
        Find();
        return true;
    case kCmdFindPrev:
    case kCmdFindNext:
        list_.FindStep(command == kCmdFindNext);
        return true;
    case kCmdDisplayFilterSettings:
        FilterSettings();
        return true;
    case kCmdDisableDisplayFilters:
        ToggleFilter();
        return true;
    case kCmdColumnSettings:
        ColumnSettings();
        return true;
    default:
        return false;
    }
}

void FindFilterCommands::UpdateCommandUi(QAction* disableFilters) const
{
    if (disableFilters)
        disableFilters->setChecked(!search_.displayFilterEnabled);
}

void FindFilterCommands::Find()
{
    CPacketFindDlg dialog(search_.findCriteria, FindDlgMode::Find, stats_(), dialogParent_);
    if (runDialog_(dialog) != QDialog::Accepted)
        return;
    list_.viewport()->update();  // the highlighting follows the new criteria
    list_.FindStep(search_.findCriteria.direction != FindDirection::Backward);
}

void FindFilterCommands::FilterSettings()
{
    CPacketFindDlg dialog(search_.filterCriteria, FindDlgMode::DisplayFilter, stats_(), dialogParent_);
    if (runDialog_(dialog) != QDialog::Accepted)
        return;
    search_.displayFilterEnabled = true;
    if (filterField_) {
        // The field shows the text the filter now uses.
        const QSignalBlocker quiet(filterField_);
        filterField_->setText(QString::fromStdString(std::string(FilterText(search_.filterCriteria))));
    }
    Rebuild(true);
}

void FindFilterCommands::ToggleFilter()
{
    search_.displayFilterEnabled = !search_.displayFilterEnabled;
    Rebuild(true);
}

void FindFilterCommands::ColumnSettings()
{
    list_.Model().SaveColumnState(columnTable, list_.LiveColumns());
    CLogViewCfgDlg dialog(columnTable, dialogParent_);
    if (runDialog_(dialog) != QDialog::Accepted)
        return;
    Rebuild(false);
}

void FindFilterCommands::Rebuild(bool keepLiveColumns)
{
    // A filter change keeps the widths and positions the user dragged.
    if (keepLiveColumns)
        list_.Model().SaveColumnState(columnTable, list_.LiveColumns());
    list_.RebuildList();
    list_.viewport()->update();
    emit listRebuilt();
}

void FindFilterCommands::ApplyFilterField()
{
    const std::string text = filterField_->text().toStdString();
    if (text == FilterText(search_.filterCriteria))
        return;
    search_.SetFilterText(text);
    Rebuild(true);
}

}  // namespace kovaro
