#include "views/qt/packet_find_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovaro {

namespace {

constexpr int kTypeRows = 19;  // the longest class, the extended messages, fills one column

const char* ClassCaption(MessageClass cls)
{
    switch (cls) {
    case MessageClass::Control:
        return "Control";
    case MessageClass::Data:
        return "Data";
    case MessageClass::Extended:
        return "Extended";
    }
    return "";
}

}  // namespace

CPacketFindDlg::CPacketFindDlg(PacketCriteria& criteria, FindDlgMode mode, const PacketStats* stats, QWidget* parent)
    : QDialog(parent), model_(criteria, mode, stats)
{
    setObjectName(QStringLiteral("CPacketFindDlg"));
    setWindowTitle(QString::fromStdString(model_.Title()));

    auto* left = new QVBoxLayout;
    for (const CriteriaGroupSpec& spec : CriteriaGroups()) {
        auto* group = new QGroupBox(QString::fromUtf8(spec.caption));
        auto* layout = new QVBoxLayout(group);
        for (const CriteriaBoxSpec& box : spec.boxes)
            layout->addWidget(AddBox(box.box, QString::fromUtf8(box.label), box.controlId, group));
        left->addWidget(group);
    }
    left->addStretch();

    auto* text = new QGroupBox(QStringLiteral("Containing Text"));
    auto* textLayout = new QHBoxLayout(text);
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("1087"));
    enableText_ = new QCheckBox(QStringLiteral("Enable Text"));
    enableText_->setObjectName(QStringLiteral("1077"));
    textLayout->addWidget(text_, 1);
    textLayout->addWidget(enableText_);

    direction_ = new QGroupBox(QStringLiteral("Find Direction"));
    auto* directionLayout = new QHBoxLayout(direction_);
    forward_ = new QRadioButton(QStringLiteral("Forward"));
    backward_ = new QRadioButton(QStringLiteral("Backward"));
    forward_->setObjectName(QStringLiteral("1070"));
    backward_->setObjectName(QStringLiteral("1071"));
    directionLayout->addWidget(forward_);
    directionLayout->addWidget(backward_);
    direction_->setVisible(model_.ShowsDirection());

    auto* bulk = new QHBoxLayout;
    struct Bulk {
        const char* label;
        void (PacketFindDlgModel::*run)(bool);
        bool on;
    };
    for (const Bulk& b : {Bulk{"Check All Message Types", &PacketFindDlgModel::SetAllMessageTypes, true},
                          Bulk{"Clear All Message Types", &PacketFindDlgModel::SetAllMessageTypes, false},
                          Bulk{"Check All", &PacketFindDlgModel::SetAll, true},
                          Bulk{"Clear All", &PacketFindDlgModel::SetAll, false}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.label));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, b] {
            (model_.*b.run)(b.on);
            ShowControls();
        });
        bulk->addWidget(button);
    }
    bulk->addStretch();

    allowAll_ = new QCheckBox(QStringLiteral("Allow to change all settings"));
    allowAll_->setObjectName(QStringLiteral("1074"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(allowAll_);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(BuildMessageTypes(), 1);
    right->addLayout(bulk);
    right->addWidget(text);
    right->addWidget(direction_);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns, 1);
    main->addLayout(bottom);

    connect(text_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.Controls().text = t.toStdString(); });
    // These two store every control at once and change what can be used.
    connect(enableText_, &QCheckBox::clicked, this, [this](bool on) {
        model_.Controls().enableText = on;
        model_.OnSettingToggled();
        UpdateEnabling();
    });
    connect(allowAll_, &QCheckBox::clicked, this, [this](bool on) {
        model_.Controls().allowChangeAll = on;
        model_.OnSettingToggled();
        UpdateEnabling();
    });
    connect(forward_, &QRadioButton::clicked, this, [this] { model_.Controls().direction = FindDirection::Forward; });
    connect(backward_, &QRadioButton::clicked, this, [this] { model_.Controls().direction = FindDirection::Backward; });
    ShowControls();
}

QCheckBox* CPacketFindDlg::AddBox(int box, const QString& label, int controlId, QWidget* parent)
{
    auto* check = new QCheckBox(label, parent);
    check->setObjectName(QString::number(controlId));
    connect(check, &QCheckBox::clicked, this, [this, box](bool on) { model_.Controls().Set(box, on); });
    boxes_[box] = check;
    return check;
}

QWidget* CPacketFindDlg::BuildMessageTypes()
{
    auto* group = new QGroupBox(QStringLiteral("Message Type"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    const auto types = MessageTypeBoxes();
    int column = -1;
    int row = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i == 0 || types[i].cls != types[i - 1].cls) {
            ++column;
            row = 0;
            auto* caption = new QLabel(QString::fromUtf8(ClassCaption(types[i].cls)));
            caption->setStyleSheet(QStringLiteral("font-weight: bold"));
            grid->addWidget(caption, row++, column);
        }
        grid->addWidget(AddBox(kBoxFirstType + int(i), QString::fromUtf8(types[i].name), types[i].controlId, group),
                        row++, column);
    }
    grid->setRowStretch(kTypeRows + 1, 1);
    return group;
}

void CPacketFindDlg::ShowControls()
{
    const PacketCriteria& c = model_.Controls();
    for (auto& [box, check] : boxes_)
        check->setChecked(c.Has(box));
    text_->setText(QString::fromStdString(c.text));
    enableText_->setChecked(c.enableText);
    allowAll_->setChecked(c.allowChangeAll);
    (c.direction == FindDirection::Backward ? backward_ : forward_)->setChecked(true);
    UpdateEnabling();
}

void CPacketFindDlg::UpdateEnabling()
{
    text_->setEnabled(model_.TextEditEnabled());
    for (auto& [box, check] : boxes_)
        check->setEnabled(model_.BoxEnabled(box));
}

void CPacketFindDlg::accept()
{
    model_.Controls().text = text_->text().toStdString();
    model_.Ok();
    QDialog::accept();
}

}  // namespace kovaro
