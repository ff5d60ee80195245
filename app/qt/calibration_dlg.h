#pragma once
// Voltage/Current Calibration: the VBUS voltage and current ratios from a
// reference reading, refreshed once a second from the live values.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "app/calibration_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kovaro {

class CCalibrationDlg : public QDialog {
    Q_OBJECT
public:
    struct Live {
        std::function<bool()> deviceOpen;
        std::function<LiveReadings()> raw;
    };
    CCalibrationDlg(const CalRatios& ratios, Live live, QWidget* parent = nullptr);
    const CalibrationModel& Model() const { return model_; }
    // The one-second refresh, also run after every button.
    void Refresh();

private:
    CalibrationModel model_;
    Live live_;
    QTimer timer_;
    QLabel* rawVoltage_;
    QLabel* calVoltage_;
    QLabel* rawCurrent_;
    QLabel* calCurrent_;
    QLabel* voltageRatio_;
    QLabel* currentRatio_;
    QLineEdit* voltageInput_;
    QLineEdit* currentInput_;
    QPushButton* voltageStart_;
    QPushButton* currentStart_;
};

}  // namespace kovaro
