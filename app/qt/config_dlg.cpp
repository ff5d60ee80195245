#include "app/qt/config_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovaro {

CConfigDlg::CConfigDlg(const RecordSettingsModel& model, DialogMessage message, QWidget* parent)
    : QDialog(parent), model_(model), message_(std::move(message))
{
    setObjectName(QStringLiteral("335"));
    setWindowTitle(QStringLiteral("Record Settings"));
    interval_ = new QComboBox;
    interval_->setObjectName(QStringLiteral("1009"));
    for (size_t i = 0; i < SamplingIntervalChoices().size(); ++i)
        interval_->addItem(QString::fromStdString(SamplingIntervalLabel(int(i))));
    maxPd_ = new QLineEdit;
    maxPd_->setObjectName(QStringLiteral("1006"));
    maxPd_->setReadOnly(true);
    maxVbus_ = new QLineEdit;
    maxVbus_->setObjectName(QStringLiteral("1007"));
    maxVbus_->setReadOnly(true);
    // Kept and stored, but not offered: the limits are fixed for this release.
    stopOnOverflow_ = new QCheckBox(QStringLiteral("Record Stop on Counter Overflow"));
    pdAutoRemove_ = new QCheckBox(QStringLiteral("Auto Remove Old PD Packets"));
    vbusAutoRemove_ = new QCheckBox(QStringLiteral("Auto Remove Old VBUS Samplings"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("VBUS Sampling Interval"), interval_);
    form->addRow(QStringLiteral("Max Record PD Packet Count"), maxPd_);
    form->addRow(QStringLiteral("Max VBUS Sampling Count"), maxVbus_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    for (QCheckBox* check : {stopOnOverflow_, pdAutoRemove_, vbusAutoRemove_}) {
        box->addWidget(check);
        check->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Load Default"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("1081"));
    connect(defaults, &QPushButton::clicked, this, [this] {
        model_.LoadDefault();
        Show();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConfigDlg::reject);
    box->addWidget(buttons);
    Show();
}

void CConfigDlg::Show()
{
    interval_->setCurrentIndex(model_.intervalIndex);
    maxPd_->setText(QString::number(model_.maxPdCount));
    maxVbus_->setText(QString::number(model_.maxVbusCount));
    stopOnOverflow_->setChecked(model_.stopOnOverflow);
    pdAutoRemove_->setChecked(model_.pdAutoRemove);
    vbusAutoRemove_->setChecked(model_.vbusAutoRemove);
}

void CConfigDlg::Take()
{
    model_.intervalIndex = interval_->currentIndex();
    model_.maxPdCount = maxPd_->text().toLongLong();
    model_.maxVbusCount = maxVbus_->text().toLongLong();
    model_.stopOnOverflow = stopOnOverflow_->isChecked();
    model_.pdAutoRemove = pdAutoRemove_->isChecked();
    model_.vbusAutoRemove = vbusAutoRemove_->isChecked();
}

void CConfigDlg::accept()
{
    Take();
    if (const auto error = model_.Validate()) {
        message_(QString::fromStdString(*error));
        return;
    }
    QDialog::accept();
}

}  // namespace kovaro
