#include "app/qt/kv_app.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/app_command_line.h"
#include "app/command_table.h"
#include "app/qt/frame_dialogs.h"
#include "app/qt/main_frame.h"
#include "views/qt/text_measure.h"
#include "device/libusb_link.h"

namespace kovaro {

std::string PlatformDefaultRecordFolder()
{
    return DefaultRecordFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                               QDir::homePath().toStdString());
}

void CKvApp::StatusForwarder::ShowStatus(const std::string& text)
{
    if (target)
        target->ShowStatus(text);
}
void CKvApp::StatusForwarder::ShowMessage(const std::string& text)
{
    if (target)
        target->ShowMessage(text);
}
void CKvApp::StatusForwarder::BeginWaitCursor()
{
    if (target)
        target->BeginWaitCursor();
}
void CKvApp::StatusForwarder::EndWaitCursor()
{
    if (target)
        target->EndWaitCursor();
}

CKvApp::CKvApp(SettingsBackend& section, SettingsBackend& recentSection, std::string defaultRecordFolder,
               FrameDialogs* dialogs)
    : store_(section, std::move(defaultRecordFolder)),
      recentSection_(recentSection),
      doc_(&status_),
      session_(doc_, kRecentFileCount),
      dialogs_(dialogs)
{
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtFrameDialogs>();
        dialogs_ = ownDialogs_.get();
    }
}

CKvApp::~CKvApp()
{
    // The frame's views refer to the document: they go first.
    status_.target = nullptr;
    frame_.reset();
}

CMainFrame& CKvApp::Init(std::unique_ptr<DeviceLink> link)
{
    // Columns the settings hold nothing for fit their texts in the default font.
    store_.Load(settings_, columnTable, FittedColumnDefaults(MeasureIn(QFontMetrics(QApplication::font()))));
    // Before the frame exists: the command line's file opens from it.
    ApplyDecodeSettings(settings_, doc_.Store());
    session_.Recent().Load(recentSection_);
    if (!link)
        link = std::make_unique<LibusbLink>();
    frame_ = std::make_unique<CMainFrame>(*this, *dialogs_, std::move(link));
    status_.target = frame_.get();
    return *frame_;
}

bool CKvApp::ProcessCommandLine(const QStringList& arguments)
{
    std::vector<std::string> words;
    for (int i = 1; i < arguments.size(); ++i)
        words.push_back(arguments[i].toStdString());
    const AppCommandLine line = ParseAppCommandLine(words);
    return frame_ && !line.file.empty() && frame_->OpenDocument(QString::fromStdString(line.file));
}

void CKvApp::SaveSettings()
{
    store_.Save(settings_, columnTable);
    session_.Recent().Save(recentSection_);
    recentSection_.Flush();
}

}  // namespace kovaro
