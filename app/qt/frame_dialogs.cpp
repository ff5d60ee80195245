#include "app/qt/frame_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QProcess>

#include "app/command_table.h"
#include "app/font_description.h"
#include "interop/logic_capture_file.h"
#include "app/qt/launch_driver_installer_dlg.h"

namespace kovaro {

namespace {
QString AppTitle() { return QString::fromUtf8(kAppTitle.data(), qsizetype(kAppTitle.size())); }
QString Filter() { return QString::fromUtf8(kFileFilter.data(), qsizetype(kFileFilter.size())); }
}  // namespace

bool FrameDialogs::RunDialog(QWidget* parent, QDialog& dialog)
{
    dialog.setParent(parent, dialog.windowFlags() | Qt::Dialog);
    return dialog.exec() == QDialog::Accepted;
}

QMessageBox::StandardButton QtFrameDialogs::AskSave(QWidget* parent, const QString& question)
{
    return QMessageBox::question(parent, AppTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

void QtFrameDialogs::ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, AppTitle(), text);
}

QString QtFrameDialogs::OpenFileName(QWidget* parent, const QString& folder)
{
    const QString captures =
        QString::fromUtf8(interop::kLogicCaptureFilter.data(), qsizetype(interop::kLogicCaptureFilter.size()));
    return QFileDialog::getOpenFileName(parent, {}, folder, Filter() + QStringLiteral(";;") + captures);
}

QString QtFrameDialogs::SaveFileName(QWidget* parent, const QString& suggested)
{
    QString name = QFileDialog::getSaveFileName(parent, {}, suggested, Filter());
    if (!name.isEmpty() && !name.endsWith(QString::fromUtf8(kFileExtension.data()), Qt::CaseInsensitive))
        name += QString::fromUtf8(kFileExtension.data());
    return name;
}

std::optional<QFont> QtFrameDialogs::ChooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

QString QtFrameDialogs::ChooseSaveFile(QWidget* parent, const QString& suggested, const QString& filter,
                                      const QString& suffix)
{
    QFileDialog chooser(parent, {}, suggested, filter);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(suffix);
    chooser.selectFile(suggested);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().first();
}

QString QtFrameDialogs::ChooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

DriverQuestionAnswer QtFrameDialogs::AskDriverInstall(QWidget* parent)
{
    return CLaunchDriverInstallerDlg::Ask(parent);
}

void QtFrameDialogs::StartProgram(const QString& program, const QStringList& arguments)
{
    QProcess::startDetached(program, arguments);
}

QFont FontFromDescription(const FontDescription& d)
{
    QFont font(QString::fromStdU16String(d.faceName));
    font.setPixelSize(d.height);
    if (d.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(d.weight, 1, 1000)));
    font.setItalic(d.italic);
    font.setUnderline(d.underline);
    font.setStrikeOut(d.strikeOut);
    return font;
}

FontDescription DescriptionFromFont(const QFont& font)
{
    FontDescription d;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    d.height = std::clamp(pixels, 1, FontDescription::kMaxHeight);
    d.weight = std::clamp(int(font.weight()), 0, 1000);
    d.italic = font.italic();
    d.underline = font.underline();
    d.strikeOut = font.strikeOut();
    d.faceName = font.family().toStdU16String();
    if (d.faceName.size() > FontDescription::kFaceUnits - 1)
        d.faceName.resize(FontDescription::kFaceUnits - 1);
    if (d.faceName.empty())
        d.faceName = u"Arial";
    return d;
}

}  // namespace kovaro
