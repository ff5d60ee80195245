#pragma once
// "Find PD Messages" / "Display Filter Settings": check boxes, the text and
// the direction over the dialog model; every click goes to the model's
// controls and the enabling follows it.
#include <QDialog>
#include <map>

#include "views/packet_find_dlg_model.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QGroupBox;

namespace kovaro {

class CPacketFindDlg : public QDialog {
    Q_OBJECT
public:
    CPacketFindDlg(PacketCriteria& criteria, FindDlgMode mode, const PacketStats* stats, QWidget* parent = nullptr);

    PacketFindDlgModel& Model() { return model_; }
    // The box of a criteria check box, for the wiring tests.
    QCheckBox* Box(int box) const { return boxes_.at(box); }
    QLineEdit* TextEdit() const { return text_; }
    QCheckBox* EnableTextBox() const { return enableText_; }
    QCheckBox* AllowAllBox() const { return allowAll_; }
    QGroupBox* DirectionGroup() const { return direction_; }
    QRadioButton* BackwardButton() const { return backward_; }

    void accept() override;

private:
    QCheckBox* AddBox(int box, const QString& label, int controlId, QWidget* parent);
    QWidget* BuildMessageTypes();
    void ShowControls();
    void UpdateEnabling();

    PacketFindDlgModel model_;
    std::map<int, QCheckBox*> boxes_;
    QLineEdit* text_ = nullptr;
    QCheckBox* enableText_ = nullptr;
    QCheckBox* allowAll_ = nullptr;
    QGroupBox* direction_ = nullptr;
    QRadioButton* forward_ = nullptr;
    QRadioButton* backward_ = nullptr;
};

}  // namespace kovaro
