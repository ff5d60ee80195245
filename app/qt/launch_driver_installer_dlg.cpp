#include "app/qt/launch_driver_installer_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovaro {

namespace {
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

CLaunchDriverInstallerDlg::CLaunchDriverInstallerDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Q(kDriverQuestionCaption));
    auto* text = new QLabel(Q(kDriverQuestionText));
    doNotAsk_ = new QCheckBox(Q(kDriverQuestionDoNotAsk));
    auto* buttons = new QDialogButtonBox;
    QPushButton* install = buttons->addButton(Q(kDriverQuestionInstall), QDialogButtonBox::AcceptRole);
    buttons->addButton(Q(kDriverQuestionCancel), QDialogButtonBox::RejectRole);
    install->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(doNotAsk_);
    row->addSpacing(16);
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CLaunchDriverInstallerDlg::DoNotAskAgain() const { return doNotAsk_->isChecked(); }

DriverQuestionAnswer CLaunchDriverInstallerDlg::Ask(QWidget* parent)
{
    CLaunchDriverInstallerDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.DoNotAskAgain();
}

}  // namespace kovaro
