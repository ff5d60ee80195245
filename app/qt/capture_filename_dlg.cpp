#include "app/qt/capture_filename_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovaro {
namespace {

QCheckBox* Check(const char* text, const char* id)
{
    auto* check = new QCheckBox(QString::fromUtf8(text));
    check->setObjectName(QString::fromUtf8(id));
    return check;
}

}  // namespace

CCaptureFilenameDlg::CCaptureFilenameDlg(const RecordFileSettingsModel& model, DialogMessage message, Clock now,
                                         QWidget* parent)
    : QDialog(parent), model_(model), message_(std::move(message)), now_(std::move(now))
{
    setObjectName(QStringLiteral("346"));
    setWindowTitle(QStringLiteral("Record File Settings"));
    model_.TakeTime(now_());

    caption_ = new QLineEdit;
    caption_->setObjectName(QStringLiteral("1074"));
    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("1075"));
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    timestamp_ = Check("Append Timestamp to Filename", "1073");
    multiple_ = Check("Multiple Record File  (for long time recording)", "1078");
    QCheckBox* overwrite = Check("Overwrite Record Files", "1079");
    overwrite->hide();
    maxSize_ = new QLineEdit;
    maxSize_->setObjectName(QStringLiteral("1012"));
    folder_ = new QLabel;
    folder_->setObjectName(QStringLiteral("1076"));
    folder_->setFrameShape(QFrame::StyledPanel);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder_->setMinimumWidth(360);
    auto* chooseFolder = new QPushButton(QStringLiteral("Select Record File Folder"));
    chooseFolder->setObjectName(QStringLiteral("1082"));
    doNotAsk_ = Check("Do not ask again", "1080");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Filename Caption (max 64 chars)")), 0, 0);
    grid->addWidget(caption_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Record Filename")), 1, 0);
    grid->addWidget(preview_, 1, 1);
    grid->addWidget(timestamp_, 2, 1);
    grid->addWidget(multiple_, 3, 1);
    grid->addWidget(overwrite, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max File Size (MB)")), 5, 0);
    grid->addWidget(maxSize_, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Record File Folder")), 6, 0);
    grid->addWidget(folder_, 6, 1);
    grid->addWidget(chooseFolder, 7, 1, Qt::AlignLeft);
    grid->addWidget(doNotAsk_, 8, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Load Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("1081"));
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addWidget(buttons);

    connect(caption_, &QLineEdit::textEdited, this, &CCaptureFilenameDlg::OnCaptionEdited);
    connect(timestamp_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetAppendTimestamp(on, now_());
        ShowPreview();
    });
    connect(multiple_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetMultipleFiles(on);
        ShowPreview();
    });
    connect(chooseFolder, &QPushButton::clicked, this, &CCaptureFilenameDlg::ChooseFolder);
    connect(defaults, &QPushButton::clicked, this, [this] {
        model_.LoadDefaults();
        Show();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCaptureFilenameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCaptureFilenameDlg::reject);
    Show();
}

void CCaptureFilenameDlg::Show()
{
    caption_->setText(QString::fromStdString(model_.Caption()));
    timestamp_->setChecked(model_.AppendTimestamp());
    multiple_->setChecked(model_.MultipleFiles());
    maxSize_->setText(QString::number(model_.MaxFileSizeMb()));
    folder_->setText(QDir::toNativeSeparators(QString::fromStdString(model_.Folder())));
    doNotAsk_->setChecked(model_.DoNotAskAgain());
    ShowPreview();
}

void CCaptureFilenameDlg::ShowPreview() { preview_->setText(QString::fromStdString(model_.Preview())); }

void CCaptureFilenameDlg::OnCaptionEdited(const QString& text)
{
    if (!model_.SetCaption(text.toStdString())) {
        // A refused edit puts the previous caption back, the cursor where the edit began.
        const int cursor = std::max(0, caption_->cursorPosition() - 1);
        caption_->setText(QString::fromStdString(model_.Caption()));
        caption_->setCursorPosition(std::min(cursor, int(caption_->text().size())));
    }
    ShowPreview();
}

void CCaptureFilenameDlg::ChooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Record Folder"),
                                                             QString::fromStdString(model_.Folder()),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    model_.SetFolder(QDir::toNativeSeparators(chosen).toStdString());
    folder_->setText(QDir::toNativeSeparators(chosen));
}

void CCaptureFilenameDlg::accept()
{
    bool ok = false;
    const qlonglong size = maxSize_->text().trimmed().toLongLong(&ok);
    model_.SetMaxFileSizeMb(ok ? size : 0);
    model_.SetDoNotAskAgain(doNotAsk_->isChecked());
    if (const auto error = model_.Validate()) {
        message_(QString::fromStdString(*error));
        return;
    }
    QDialog::accept();
}

}  // namespace kovaro
