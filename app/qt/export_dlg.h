#pragma once
// Export: the range, the type, the items and values of a CSV, the file name,
// and the progress of the worker that writes it. A thin layer over
// ExportDlgModel; its one-second timer turns the worker's flags into texts.
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "app/export_dlg_model.h"
#include "app/qt/dialog_message.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kovaro {

class CExportDlg : public QDialog {
    Q_OBJECT
public:
    // The save-file chooser of "File": the suggested path, the filter and the
    // default extension; empty when cancelled.
    using FileChooser = std::function<QString(const QString& suggested, const QString& filter, const QString& suffix)>;

    static constexpr int kTickMs = 1000;

    // `columns` and `reverseCurrent` are read when the export starts.
    CExportDlg(CCaptureStore& store, const std::optional<GraphMarkers>& graph, bool automatic,
               const ColumnTable& columns, const bool& reverseCurrent, DialogMessage message, FileChooser chooseFile,
               QWidget* parent = nullptr);
    ~CExportDlg() override;

    ExportDlgModel& Model() { return model_; }
    // An automatic export starts right after the window opens, when its range validates.
    bool StartAutomatic();
    // "Export", as the button runs it.
    bool StartExport();
    // The timer's work, also run by the tests in place of waiting a second.
    void Tick();

    // Cancel and the close box: a running export is stopped and waited for first.
    void reject() override;

private:
    void Take();
    void Show();
    void ShowControls();
    void ChooseFile();

    ExportDlgModel model_;
    const ColumnTable& columns_;
    const bool& reverseCurrent_;
    DialogMessage message_;
    FileChooser chooseFile_;
    QTimer timer_;
    bool showing_ = false;

    std::array<QRadioButton*, 3> fromRadios_{}, toRadios_{};
    QButtonGroup* fromGroup_;
    QButtonGroup* toGroup_;
    QLineEdit* fromNumber_;
    QLineEdit* toNumber_;
    QComboBox* fromMarkers_;
    QComboBox* toMarkers_;
    std::array<QRadioButton*, 3> itemRadios_{};
    QButtonGroup* itemGroup_;
    std::array<QRadioButton*, 2> typeRadios_{};
    QButtonGroup* typeGroup_;
    QCheckBox* visibleOnly_;
    std::array<QCheckBox*, kSupplyOptionCount> supply_{};
    QLineEdit* fileName_;
    QPushButton* file_;
    QPushButton* export_;
    QPushButton* abort_;
    QPushButton* cancel_;
    QLabel* status_;
};

}  // namespace kovaro
