#include "views/qt/log_view_cfg_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kovaro {

CLogViewCfgDlg::CLogViewCfgDlg(ColumnTable& table, QWidget* parent)
    : QDialog(parent), table_(table), model_(table), list_(new QTreeWidget)
{
    setObjectName(QStringLiteral("CLogViewCfgDlg"));
    setWindowTitle(QStringLiteral("PD Messages Column Settings"));
    list_->setObjectName(QStringLiteral("1083"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(false);
    QStringList captions;
    for (const ColumnCfgHeader& h : kColumnCfgHeaders)
        captions << QString::fromUtf8(h.caption);
    list_->setHeaderLabels(captions);
    for (size_t i = 0; i < kColumnCfgHeaders.size(); ++i)
        list_->header()->resizeSection(int(i), kColumnCfgHeaders[i].width);

    auto* side = new QVBoxLayout;
    struct Action {
        const char* label;
        void (LogViewCfgModel::*run)(const std::vector<int>&);
    };
    for (const Action& a : {Action{"Up", &LogViewCfgModel::Up}, Action{"Down", &LogViewCfgModel::Down},
                            Action{"Show", &LogViewCfgModel::Show}, Action{"Hide", &LogViewCfgModel::Hide}}) {
        auto* button = new QPushButton(QString::fromUtf8(a.label));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, a] {
            (model_.*a.run)(ListSelection());
            Refresh();
        });
        side->addWidget(button);
    }
    side->addSpacing(12);
    auto* defaults = new QPushButton(QStringLiteral("Load Defaults"));
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this] {
        model_.LoadDefaults();
        Refresh();
    });
    side->addWidget(defaults);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
    resize(860, 560);
    Refresh();
}

std::vector<int> CLogViewCfgDlg::ListSelection() const
{
    std::vector<int> rows;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        if (list_->topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void CLogViewCfgDlg::SelectRows(const std::vector<int>& rows)
{
    list_->clearSelection();
    for (int row : rows)
        if (QTreeWidgetItem* item = list_->topLevelItem(row))
            item->setSelected(true);
}

void CLogViewCfgDlg::Refresh()
{
    list_->clear();
    for (const ColumnCfgRow& row : model_.Rows()) {
        auto* item = new QTreeWidgetItem(
            QStringList{QString::fromStdString(row.order), QString::fromStdString(row.title),
                        QString::fromStdString(row.description), QString::fromStdString(row.width),
                        QString::fromStdString(row.showHide)});
        list_->addTopLevelItem(item);
    }
    SelectRows(model_.SelectedRows());
    for (int row : model_.SelectedRows())
        list_->scrollToItem(list_->topLevelItem(row));
    list_->setFocus();
}

void CLogViewCfgDlg::accept()
{
    model_.Ok(table_);
    QDialog::accept();
}

}  // namespace kovaro
