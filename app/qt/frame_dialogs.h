#pragma once
// The questions and choosers the frame puts to the user, and the programs
// it starts. The application uses Qt's dialogs; the wiring tests answer them
// without a display.
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <optional>

class QDialog;
#include "app/driver_install_offer.h"

class QWidget;

namespace kovaro {

class FrameDialogs {
public:
    virtual ~FrameDialogs() = default;
    virtual QMessageBox::StandardButton AskSave(QWidget* parent, const QString& question) = 0;
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // Empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& folder) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& suggested) = 0;
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
    // A save-file chooser that asks before replacing a file: one filter
    // ("CSV Files (*.csv)") and the extension a bare name gets. Empty when cancelled.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& suggested, const QString& filter,
                                   const QString& suffix) = 0;
    // A chooser of file-system folders; empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // One of the frame's modal dialogs; true when it was confirmed.
    virtual bool RunDialog(QWidget* parent, QDialog& dialog);
    virtual DriverQuestionAnswer AskDriverInstall(QWidget* parent) = 0;
    // Starts a program on its own, in the current folder.
    virtual void StartProgram(const QString& program, const QStringList& arguments) = 0;
};

class QtFrameDialogs : public FrameDialogs {
public:
    QMessageBox::StandardButton AskSave(QWidget* parent, const QString& question) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& folder) override;
    QString SaveFileName(QWidget* parent, const QString& suggested) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
    QString ChooseSaveFile(QWidget* parent, const QString& suggested, const QString& filter,
                           const QString& suffix) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    DriverQuestionAnswer AskDriverInstall(QWidget* parent) override;
    void StartProgram(const QString& program, const QStringList& arguments) override;
};

// Qt fonts and the stored font descriptions.
QFont FontFromDescription(const struct FontDescription& description);
struct FontDescription DescriptionFromFont(const QFont& font);

}  // namespace kovaro
