#pragma once
// "PD Messages Column Settings": the 38 columns in a list with the order,
// title, description, width and shown state of each, and the buttons that
// move, show and hide the selected ones. OK writes the column table.
#include <QDialog>

#include "views/log_view_cfg_model.h"

class QTreeWidget;

namespace kovaro {

class CLogViewCfgDlg : public QDialog {
    Q_OBJECT
public:
    CLogViewCfgDlg(ColumnTable& table, QWidget* parent = nullptr);

    LogViewCfgModel& Model() { return model_; }
    QTreeWidget* List() const { return list_; }
    // Selects the rows of the list, as the user does.
    void SelectRows(const std::vector<int>& rows);
    void accept() override;

private:
    std::vector<int> ListSelection() const;
    void Refresh();

    ColumnTable& table_;
    LogViewCfgModel model_;
    QTreeWidget* list_;
};

}  // namespace kovaro
