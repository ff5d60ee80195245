#pragma once
// The questions and choosers the frame puts to the user. The application
// uses Qt's dialogs; the wiring tests answer them without a display.
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <optional>

class QDialog;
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
    // One of the frame's modal dialogs; true when it was confirmed.
    virtual bool RunDialog(QWidget* parent, QDialog& dialog);
};

class QtFrameDialogs : public FrameDialogs {
public:
    QMessageBox::StandardButton AskSave(QWidget* parent, const QString& question) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& folder) override;
    QString SaveFileName(QWidget* parent, const QString& suggested) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
};

// Qt fonts and the stored font descriptions.
QFont FontFromDescription(const struct FontDescription& description);
struct FontDescription DescriptionFromFont(const QFont& font);

}  // namespace kovaro
