#include "installer/qt/kov_installer_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovinstaller {

CKovInstallerDlg::CKovInstallerDlg(Worker worker, Reporter reporter, QWidget* parent)
    : QDialog(parent), work_(std::move(worker)), report_(std::move(reporter))
{
    setWindowTitle(QString::fromUtf8(kSetupTitle));
    installButton_ = new QPushButton(QStringLiteral("Install PD Kovaro Driver"));
    installButton_->setObjectName(QStringLiteral("install"));
    installButton_->setMinimumSize(320, 56);
    QFont large = installButton_->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    large.setBold(true);
    installButton_->setFont(large);
    repair_ = new QCheckBox(QStringLiteral("Repair"));
    repair_->setObjectName(QStringLiteral("repair"));
    force_ = new QCheckBox(QStringLiteral("Force Install"));
    force_->setObjectName(QStringLiteral("force"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancel"));

    auto* checks = new QHBoxLayout;
    checks->addWidget(repair_);
    checks->addWidget(force_);
    checks->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(installButton_);
    layout->addLayout(checks);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(installButton_, &QPushButton::clicked, this, &CKovInstallerDlg::StartInstall);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &CKovInstallerDlg::OnTimer);
}

CKovInstallerDlg::~CKovInstallerDlg()
{
    if (worker_.joinable())
        worker_.join();
}

void CKovInstallerDlg::StartInstall()
{
    if (running_)
        return;
    const bool repair = repair_->isChecked();
    const bool force = force_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(installButton_), static_cast<QWidget*>(cancel_),
                       static_cast<QWidget*>(repair_), static_cast<QWidget*>(force_)})
        w->setEnabled(false);
    status_->setText(QStringLiteral("Install driver...."));
    running_ = true;
    worker_ = std::thread([this, repair, force] {
        outcome_ = work_(repair, force);
        finished_.store(true, std::memory_order_release);
    });
    timer_.start();
}

void CKovInstallerDlg::OnTimer()
{
    if (!finished_.load(std::memory_order_acquire))
        return;
    timer_.stop();
    worker_.join();
    raise();
    activateWindow();
    status_->setText(QStringLiteral("Install driver completed."));
    report_(this, MessageFor(outcome_));
    done(outcome_.Succeeded() ? Accepted : Rejected);
}

int CKovInstallerDlg::ExitStatus() const
{
    if (!running_)
        return 0;
    return finished_.load(std::memory_order_acquire) && outcome_.Succeeded() ? 0 : 1;
}

// Once started, the outcome is waited for and told.
void CKovInstallerDlg::reject()
{
    if (!running_)
        QDialog::reject();
}

void CKovInstallerDlg::closeEvent(QCloseEvent* event)
{
    if (running_ && !finished_.load(std::memory_order_acquire)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CKovInstallerDlg::ShowMessageBox(QWidget* parent, const ResultMessage& message)
{
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(kSetupTitle));
    box.setText(QString::fromStdString(message.text));
    switch (message.icon) {
    case MessageIcon::kInformation:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::kWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::kError:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::kNone:
        break;
    }
    box.exec();
}

}  // namespace kovinstaller
