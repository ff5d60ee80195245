#pragma once
// Record Settings: the sampling interval and the count limits.
#include <QDialog>

#include "app/qt/dialog_message.h"
#include "app/record_settings_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kovaro {

class CConfigDlg : public QDialog {
    Q_OBJECT
public:
    CConfigDlg(const RecordSettingsModel& model, DialogMessage message, QWidget* parent = nullptr);
    const RecordSettingsModel& Model() const { return model_; }

    void accept() override;

private:
    void Show();
    void Take();

    RecordSettingsModel model_;
    DialogMessage message_;
    QComboBox* interval_;
    QLineEdit* maxPd_;
    QLineEdit* maxVbus_;
    QCheckBox* stopOnOverflow_;
    QCheckBox* pdAutoRemove_;
    QCheckBox* vbusAutoRemove_;
};

}  // namespace kovaro
