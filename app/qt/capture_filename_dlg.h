#pragma once
// Record File Settings: the caption, the file name preview, the size limit
// and the record folder.
#include <QDialog>
#include <functional>

#include "app/qt/dialog_message.h"
#include "app/record_file_settings_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kovaro {

class CCaptureFilenameDlg : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<RecordTime()>;
    CCaptureFilenameDlg(const RecordFileSettingsModel& model, DialogMessage message, Clock now,
                        QWidget* parent = nullptr);
    const RecordFileSettingsModel& Model() const { return model_; }

    void accept() override;

private:
    void Show();
    void ShowPreview();
    void OnCaptionEdited(const QString& text);
    void ChooseFolder();

    RecordFileSettingsModel model_;
    DialogMessage message_;
    Clock now_;
    QLineEdit* caption_;
    QLabel* preview_;
    QCheckBox* timestamp_;
    QCheckBox* multiple_;
    QLineEdit* maxSize_;
    QLabel* folder_;
    QCheckBox* doNotAsk_;
};

}  // namespace kovaro
