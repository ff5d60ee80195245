#pragma once
// The Qt application of the wiring tests (offscreen unless a platform is
// chosen), scripted answers to the frame's dialogs, and a frame opened on a
// simulated capture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "app/qt/frame_dialogs.h"
#include "app/qt/kv_app.h"
#include "app/qt/main_frame.h"
#include "tests/app/capture_fixture.h"

namespace kovaro::testing {

inline QApplication& EnsureApp()
{
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class ScriptedDialogs : public FrameDialogs {
public:
    QMessageBox::StandardButton AskSave(QWidget*, const QString& question) override
    {
        questions.push_back(question);
        return saveAnswer;
    }
    void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
    QString OpenFileName(QWidget*, const QString& folder) override
    {
        openFolders.push_back(folder);
        return openName;
    }
    QString SaveFileName(QWidget*, const QString&) override { return saveName; }
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return font; }
    QString ChooseSaveFile(QWidget*, const QString& suggested, const QString& filter, const QString& suffix) override
    {
        fileChoices.push_back(suggested + "|" + filter + "|" + suffix);
        return chosenFile;
    }
    QString ChooseFolder(QWidget*, const QString& title, const QString& start) override
    {
        folderChoices.push_back(title + "|" + start);
        return chosenFolder;
    }
    // The frame's modal dialogs are answered by `onDialog`; without one they are cancelled.
    bool RunDialog(QWidget*, QDialog& dialog) override
    {
        dialogsShown.push_back(dialog.objectName());
        return onDialog && onDialog(dialog);
    }
    DriverQuestionAnswer AskDriverInstall(QWidget*) override
    {
        ++driverQuestions;
        return driverAnswer;
    }
    void StartProgram(const QString& program, const QStringList& arguments) override
    {
        started.push_back(program + " " + arguments.join(' '));
    }

    QMessageBox::StandardButton saveAnswer = QMessageBox::Cancel;
    QString openName, saveName, chosenFile, chosenFolder;
    QStringList fileChoices, folderChoices;
    std::optional<QFont> font;
    QStringList questions, messages, openFolders, dialogsShown;
    std::function<bool(QDialog&)> onDialog;
    DriverQuestionAnswer driverAnswer;
    int driverQuestions = 0;
    QStringList started;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(dir_.isValid());
        app_ = std::make_unique<CKvApp>(section_, recent_, (dir_.path() + "/Documents/QTX5R8").toStdString(),
                                        &dialogs_);
        frame_ = &app_->Init();
    }
    void TearDown() override { app_.reset(); }

    QString Simulate(const char* scenario, const char* name)
    {
        const QString path = dir_.path() + "/" + name;
        EXPECT_TRUE(SimulateCapture(path.toStdString(), scenario));
        return path;
    }

    QTemporaryDir dir_;
    MemorySettingsBackend section_, recent_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<CKvApp> app_;
    CMainFrame* frame_ = nullptr;
};

}  // namespace kovaro::testing
