#pragma once
// "PD Kovaro Driver Install": the start-up question whether to run the
// driver installer, with "Do Not Ask Again".
#include <QDialog>

#include "app/driver_install_offer.h"

class QCheckBox;

namespace kovaro {

class CLaunchDriverInstallerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLaunchDriverInstallerDlg(QWidget* parent = nullptr);
    bool DoNotAskAgain() const;
    QCheckBox& DoNotAskAgainBox() { return *doNotAsk_; }

    // Shows the dialog modally; the check box is read only with "Install Driver".
    static DriverQuestionAnswer Ask(QWidget* parent);

private:
    QCheckBox* doNotAsk_;
};

}  // namespace kovaro
