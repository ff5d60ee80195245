#include "app/qt/vbus_current_dir_cfg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/qt/svg_image.h"

namespace kovaro {

CVbusCurrentDirCfg::CVbusCurrentDirCfg(const VbusDirectionModel& model, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("351"));
    setWindowTitle(QStringLiteral("VBUS Current Direction Setting"));
    auto* group = new QGroupBox(QStringLiteral("Select VBUS Current Positive Direction"));
    auto* grid = new QGridLayout(group);
    plugToReceptacle_ = new QRadioButton(QStringLiteral("Plug to Receptacle"));
    plugToReceptacle_->setObjectName(QStringLiteral("1122"));
    receptacleToPlug_ = new QRadioButton(QStringLiteral("Receptacle to Plug"));
    receptacleToPlug_->setObjectName(QStringLiteral("1124"));
    const struct {
        QRadioButton* radio;
        const char* picture;
        const char* id;
    } choices[] = {{plugToReceptacle_, "direction_positive", "1120"}, {receptacleToPlug_, "direction_negative", "1121"}};
    int row = 0;
    for (const auto& c : choices) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromUtf8(c.id));
        button->setIcon(QIcon(SvgPixmap(QString::fromUtf8(c.picture), QSize(96, 64))));
        button->setIconSize(QSize(96, 64));
        QRadioButton* radio = c.radio;
        connect(button, &QToolButton::clicked, radio, [radio] { radio->setChecked(true); });
        grid->addWidget(button, row, 0);
        grid->addWidget(radio, row, 1);
        ++row;
    }
    (model.receptacleToPlug ? receptacleToPlug_ : plugToReceptacle_)->setChecked(true);
    doNotAsk_ = new QCheckBox(QStringLiteral("Do Not Ask Again"));
    doNotAsk_->setObjectName(QStringLiteral("1080"));
    doNotAsk_->setChecked(model.doNotAskAgain);
    doNotAsk_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addWidget(group);
    box->addWidget(doNotAsk_);
    box->addWidget(buttons);
}

VbusDirectionModel CVbusCurrentDirCfg::Model() const
{
    return VbusDirectionModel{receptacleToPlug_->isChecked(), doNotAsk_->isChecked()};
}

}  // namespace kovaro
