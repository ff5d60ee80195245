#include "app/qt/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "views/qt/svg_image.h"

namespace kovaro {

CAboutDlg::CAboutDlg(const AboutTexts& texts, std::function<void()> enterUpdateMode, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About PD Kovaro App"));
    auto* picture = new QLabel;
    picture->setPixmap(SvgPixmap(QStringLiteral("direction_none"), QSize(96, 64)));
    auto* name = new QLabel(QStringLiteral("PD Kovaro App, Version %1").arg(QStringLiteral(KOVARO_VERSION)));
    auto* firmware = new QLabel(QString::fromStdString(texts.firmware));
    firmware->setObjectName(QStringLiteral("firmware"));
    auto* serial = new QLabel(QString::fromStdString(texts.serial));
    serial->setObjectName(QStringLiteral("serial"));
    auto* update = new QPushButton(QStringLiteral("Enter FW Update Mode"));
    update->setObjectName(QStringLiteral("updateMode"));
    update->setEnabled(texts.updateModeEnabled);
    connect(update, &QPushButton::clicked, this, [this, enterUpdateMode] {
        enterUpdateMode();
        accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(firmware, 1, 1);
    grid->addWidget(serial, 2, 1);
    grid->addWidget(update, 3, 1, Qt::AlignLeft);
    grid->addWidget(buttons, 4, 0, 1, 2);
}

}  // namespace kovaro
