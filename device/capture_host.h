#pragma once
// What the capture engine needs from the program around it: the status bar
// and message boxes, the document framework's save question, the Record File
// Settings dialog and the views. The GUI implements it with its frame; the
// command-line tool answers from its options.
#include <string>

#include "capture/status_sink.h"
#include "device/record_settings.h"

namespace kovaro {

class CaptureHost : public StatusSink {
public:
    // The framework's question for a modified document before it is reset;
    // false when the user cancels (the reset and its command are abandoned).
    virtual bool SaveModified() = 0;
    // The Record File Settings dialog. It may change the settings and the base
    // name of the recording; true when confirmed.
    virtual bool EditRecordFileSettings(RecordSettings& settings, std::string& baseName) = 0;

    // The first tick of the capture timer (the driver installation offer).
    virtual void FirstTick(bool deviceOpen) { (void)deviceOpen; }
    // Why no analyzer can be opened, called once each time the reason changes.
    virtual void LinkProblemChanged(const std::string& text) { (void)text; }
    // The document is about to be emptied for a recording (its records go):
    // views let go of them first.
    virtual void BeforeDocumentReset() {}
    // The document follows the record file at `path` now: the title, Save
    // and the recent-file list take its name.
    virtual void RecordFileAttached(const std::string& path) { (void)path; }
    virtual void UpdateAllViews() {}
    virtual void RefreshViewState() {}
    // Graph auto scroll: follow the newest sample while recording.
    virtual void ScrollToNewestSample() {}
    // The control panel's live readouts.
    virtual void RefreshLiveReadings() {}
};

}  // namespace kovaro
