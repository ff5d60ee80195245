#pragma once
// The application object: loads the settings before the window exists, owns
// the document, creates the main frame, opens a file named on the command
// line and saves the settings at exit.
#include <QStringList>
#include <memory>

#include "app/document_session.h"
#include "app/settings_store.h"
#include "capture/kv_doc.h"
#include "capture/status_sink.h"
#include "device/device_link.h"

namespace kovaro {

class CMainFrame;
class FrameDialogs;

class CKvApp {
public:
    // `section` holds the "PDKVRAPP" keys, `recentSection` the recent-file list.
    CKvApp(SettingsBackend& section, SettingsBackend& recentSection, std::string defaultRecordFolder,
           FrameDialogs* dialogs = nullptr);
    ~CKvApp();

    // Loads the settings and creates the frame with the analyzer's link
    // (the USB one when none is given).
    CMainFrame& Init(std::unique_ptr<DeviceLink> link = nullptr);
    // Opens the record file the command line names, if any.
    bool ProcessCommandLine(const QStringList& arguments);
    // At exit: the frame has stored its state; everything is written back.
    void SaveSettings();

    AppSettings& Settings() { return settings_; }
    // Stores one on/off setting now rather than at exit.
    void SaveFlag(bool AppSettings::*member) { store_.SaveFlag(settings_, member); }
    // The "PDKVRAPP" keys that their views load and save themselves (the graph's look).
    SettingsBackend& SettingsSection() { return store_.Backend(); }
    CKvDoc& Doc() { return doc_; }
    DocumentSession& Session() { return session_; }
    CMainFrame* Frame() { return frame_.get(); }
    // The folder the Open dialog starts in.
    const std::string& RecordFolder() const { return settings_.recordFileFolder; }
    const std::string& DefaultRecordFolder() const { return store_.DefaultFolder(); }

private:
    // The document reports to the frame once it exists.
    class StatusForwarder : public StatusSink {
    public:
        void ShowStatus(const std::string& text) override;
        void ShowMessage(const std::string& text) override;
        void BeginWaitCursor() override;
        void EndWaitCursor() override;
        StatusSink* target = nullptr;
    };

    SettingsStore store_;
    SettingsBackend& recentSection_;
    AppSettings settings_;
    StatusForwarder status_;
    CKvDoc doc_;
    DocumentSession session_;
    std::unique_ptr<FrameDialogs> ownDialogs_;
    FrameDialogs* dialogs_;
    std::unique_ptr<CMainFrame> frame_;
};

// The record folder when the settings name none: the documents folder and "QTX5R8".
std::string PlatformDefaultRecordFolder();

}  // namespace kovaro
