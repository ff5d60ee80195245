#pragma once
// "PD Kovaro Driver Setup": one button starts the installation on a worker
// thread, a one-second timer waits for it, a message box tells the outcome
// and the dialog closes.
#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "installer/install_result.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kovinstaller {

class CKovInstallerDlg : public QDialog {
    Q_OBJECT
public:
    // Runs on the worker thread with the "Repair" and "Force Install" states.
    using Worker = std::function<InstallOutcome(bool repair, bool force)>;
    // Shows the closing message; a message box in the program.
    using Reporter = std::function<void(QWidget* parent, const ResultMessage& message)>;

    CKovInstallerDlg(Worker worker, Reporter reporter, QWidget* parent = nullptr);
    // Waits for a running worker: it never outlives the dialog.
    ~CKovInstallerDlg() override;

    void StartInstall();
    bool Started() const { return running_; }
    // 0 when nothing was installed on the user's wish or the installation
    // succeeded, 1 when it failed.
    int ExitStatus() const;

    static void ShowMessageBox(QWidget* parent, const ResultMessage& message);

    // Escape and the window's close button end the program only before the start.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTimer();

    Worker work_;
    Reporter report_;
    QPushButton* installButton_;
    QCheckBox* repair_;
    QCheckBox* force_;
    QLabel* status_;
    QPushButton* cancel_;
    QTimer timer_;
    std::thread worker_;
    bool running_ = false;
    std::atomic<bool> finished_{false};
    InstallOutcome outcome_;  // written by the worker before finished_, read after
};

inline constexpr char kSetupTitle[] = "PD Kovaro Driver Setup";

}  // namespace kovinstaller
