#include "app/qt/calibration_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovaro {
namespace {

constexpr int kValueFieldHeight = 28;

QLabel* ValueField(const char* id)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromUtf8(id));
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(kValueFieldHeight);
    label->setMinimumWidth(140);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kValueFieldHeight - 2);
    label->setFont(font);
    return label;
}

QPushButton* Button(const char* text, const char* id)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromUtf8(id));
    return button;
}

}  // namespace

CCalibrationDlg::CCalibrationDlg(const CalRatios& ratios, Live live, QWidget* parent)
    : QDialog(parent), model_(ratios), live_(std::move(live))
{
    setObjectName(QStringLiteral("353"));
    setWindowTitle(QStringLiteral("Voltage/Current Calibration Setting"));
    rawVoltage_ = ValueField("1130");
    calVoltage_ = ValueField("1131");
    rawCurrent_ = ValueField("1134");
    calCurrent_ = ValueField("1135");
    voltageRatio_ = new QLabel;
    voltageRatio_->setObjectName(QStringLiteral("1137"));
    currentRatio_ = new QLabel;
    currentRatio_->setObjectName(QStringLiteral("1138"));
    voltageInput_ = new QLineEdit;
    voltageInput_->setObjectName(QStringLiteral("1087"));
    currentInput_ = new QLineEdit;
    currentInput_->setObjectName(QStringLiteral("1088"));
    for (QLineEdit* input : {voltageInput_, currentInput_})
        input->setValidator(new QIntValidator(0, 1000000, input));
    voltageStart_ = Button("Start Calibration", "1129");
    currentStart_ = Button("Start Calibration", "1133");
    QPushButton* voltageReset = Button("Reset Calibration", "1132");
    QPushButton* currentReset = Button("Reset Calibration", "1136");

    auto group = [](const char* title, const char* rawText, QLabel* raw, const char* calText, QLabel* cal,
                    const char* inputText, QLineEdit* input, QPushButton* start, QPushButton* reset, QLabel* ratio) {
        auto* box = new QGroupBox(QString::fromUtf8(title));
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QString::fromUtf8(rawText)), 0, 0);
        grid->addWidget(raw, 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(calText)), 1, 0);
        grid->addWidget(cal, 1, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(inputText)), 2, 0);
        grid->addWidget(input, 2, 1);
        grid->addWidget(start, 3, 0);
        grid->addWidget(reset, 3, 1);
        grid->addWidget(ratio, 4, 0, 1, 2);
        return box;
    };
    auto* box = new QVBoxLayout(this);
    box->addWidget(group("VBUS Voltage Calibration", "Non-Calibrated VBUS Voltage", rawVoltage_,
                         "Calibrated VBUS Voltage", calVoltage_, "Input the VBUS voltage for Calibration [mV]",
                         voltageInput_, voltageStart_, voltageReset, voltageRatio_));
    box->addWidget(group("VBUS Current Calibration", "Non-Calibrated VBUS Current", rawCurrent_,
                         "Calibrated VBUS Current", calCurrent_, "Input the VBUS current for Calibration [mA]",
                         currentInput_, currentStart_, currentReset, currentRatio_));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);

    connect(voltageInput_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_.SetVoltageInput(t.toStdString());
        Refresh();
    });
    connect(currentInput_, &QLineEdit::textChanged, this, [this](const QString& t) {
        model_.SetCurrentInput(t.toStdString());
        Refresh();
    });
    connect(voltageStart_, &QPushButton::clicked, this, [this] {
        model_.StartVoltage(live_.deviceOpen(), live_.raw());
        Refresh();
    });
    connect(currentStart_, &QPushButton::clicked, this, [this] {
        model_.StartCurrent(live_.deviceOpen(), live_.raw());
        Refresh();
    });
    connect(voltageReset, &QPushButton::clicked, this, [this] {
        model_.ResetVoltage();
        Refresh();
    });
    connect(currentReset, &QPushButton::clicked, this, [this] {
        model_.ResetCurrent();
        Refresh();
    });

    model_.Prefill(live_.raw());
    voltageInput_->setText(QString::fromStdString(model_.VoltageInput()));
    currentInput_->setText(QString::fromStdString(model_.CurrentInput()));
    connect(&timer_, &QTimer::timeout, this, &CCalibrationDlg::Refresh);
    timer_.start(1000);
    Refresh();
}

void CCalibrationDlg::Refresh()
{
    const CalibrationTexts t = model_.Texts(live_.deviceOpen(), live_.raw());
    rawVoltage_->setText(QString::fromStdString(t.rawVoltage));
    calVoltage_->setText(QString::fromStdString(t.calVoltage));
    rawCurrent_->setText(QString::fromStdString(t.rawCurrent));
    calCurrent_->setText(QString::fromStdString(t.calCurrent));
    voltageRatio_->setText(QString::fromStdString(t.voltageRatio));
    currentRatio_->setText(QString::fromStdString(t.currentRatio));
    voltageStart_->setEnabled(t.voltageStartEnabled);
    currentStart_->setEnabled(t.currentStartEnabled);
}

}  // namespace kovaro
