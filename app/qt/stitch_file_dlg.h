#pragma once
// Stitch Record Files: the folder, the base file, the files of its series
// that follow it, the output name and the progress of the worker that joins
// them. A thin layer over StitchDlgModel.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "app/qt/dialog_message.h"
#include "app/stitch_dlg_model.h"

class QItemSelection;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovaro {

class CStitchFileDlg : public QDialog {
    Q_OBJECT
public:
    // The folder chooser: its title and the folder it starts at; empty when cancelled.
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

    static constexpr int kTickMs = 1000;

    CStitchFileDlg(const std::string& folder, const std::string& preferredBase, DialogMessage message,
                   FolderChooser chooseFolder, QWidget* parent = nullptr);
    ~CStitchFileDlg() override;

    StitchDlgModel& Model() { return model_; }
    QListWidget* BaseList() const { return bases_; }
    QListWidget* FollowList() const { return follow_; }
    // "Start Stitching", as the button runs it.
    bool StartStitching();
    // The timer's work, also run by the tests in place of waiting a second.
    void Tick();

    // Cancel and the close box: a running stitch is stopped and waited for first.
    void reject() override;

private:
    void ChooseFolder();
    void ShowLists();
    void ShowFollowSelection();
    void ShowControls();
    void OnFollowSelection(const QItemSelection& selected, const QItemSelection& deselected);

    StitchDlgModel model_;
    DialogMessage message_;
    FolderChooser chooseFolder_;
    QTimer timer_;
    bool showing_ = false;

    QLineEdit* folder_;
    QPushButton* chooseFolderButton_;
    QListWidget* bases_;
    QListWidget* follow_;
    QLineEdit* output_;
    QLabel* status_;
    QPushButton* start_;
    QPushButton* cancel_;
};

}  // namespace kovaro
