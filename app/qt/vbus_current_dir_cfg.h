#pragma once
// VBUS Current Direction Setting: which way the VBUS current counts as positive.
#include <QDialog>

#include "app/vbus_direction_model.h"

class QCheckBox;
class QRadioButton;

namespace kovaro {

class CVbusCurrentDirCfg : public QDialog {
    Q_OBJECT
public:
    explicit CVbusCurrentDirCfg(const VbusDirectionModel& model, QWidget* parent = nullptr);
    VbusDirectionModel Model() const;

private:
    QRadioButton* plugToReceptacle_;
    QRadioButton* receptacleToPlug_;
    QCheckBox* doNotAsk_;
};

}  // namespace kovaro
