#pragma once
// The user-interface side of live capture: the Run, Stop and Clear commands
// with their enable rules, and the once-a-second tick that polls the link,
// feeds the document from the growing record file, applies the count limits
// and writes the status bar. A plain class: a QTimer or the command-line tool
// calls Tick() once a second; everything happens on that one thread.
#include <optional>
#include <string>

#include "capture/kv_doc.h"
#include "device/capture_host.h"
#include "device/capture_reader.h"
#include "device/device_link.h"
#include "device/record_settings.h"

namespace kovaro {

class CaptureEngine {
public:
    CaptureEngine(DeviceLink& link, CKvDoc& doc, CaptureHost& host);
    ~CaptureEngine();  // quits the reader and waits for it

    // Change between ticks; the reader follows from the next tick (or Run) on.
    RecordSettings& Settings() { return settings_; }
    void SetCalibration(const CalRatios& ratios) { reader_.SetCalibration(ratios); }
    // Before Start.
    void SetVbusCrossingCallback(VbusCrossingCallback callback);
    void Start();
    void Quit();

    // What another program handed over for the next recording; empty for none.
    void SetHandedOverFileName(std::string name) { handedOverName_ = std::move(name); }
    void SetHandedOverFolder(std::string folder) { handedOverFolder_ = std::move(folder); }
    const std::string& HandedOverFileName() const { return handedOverName_; }
    const std::string& HandedOverFolder() const { return handedOverFolder_; }

    bool RecordingRunning() const;
    bool CanRun() const;
    bool CanStop() const;
    bool CanClear() const;
    // False when the recording did not start.
    bool Run();
    void Stop();
    void Clear();

    void Tick();

    // For the status bar and the control panel.
    const std::string& StatusText() const { return statusText_; }
    uint64_t BytesWritten() const { return reader_.BytesWritten(); }
    LiveReadings LiveRaw() const { return reader_.LiveRaw(); }
    LiveReadings LiveCal() const { return reader_.LiveCal(); }
    int FileIndex() const { return reader_.fileIndex.load(); }
    int ShownIndex() const { return shownIndex_; }
    bool Recording() const { return reader_.recording.load(); }
    bool ReaderAlive() const { return reader_.readerAlive.load(); }
    // A buffer of the last recording did not reach its file.
    bool WriteFailed() const { return writeFailed_; }
    // Why the last recording ended, and the system's error number behind it.
    RecordingEnd EndCause() const { return reader_.endCause.load(); }
    int EndError() const { return reader_.endError.load(); }
    std::string RecordFilePath(int index) const { return reader_.RecordFilePath(index); }

private:
    bool ResetDocument();
    bool StartRecording(int index);
    void PublishSettings();
    void ApplyLimits();
    void FollowRecordFile();
    void ApplyCountLimits();
    void SetStatus(const std::string& text);
    int64_t ElapsedUs() const;
    std::string StallText();

    DeviceLink& link_;
    CKvDoc& doc_;
    CaptureHost& host_;
    CaptureReader reader_;
    RecordSettings settings_;
    std::string handedOverName_;
    std::string handedOverFolder_;
    std::string baseName_;
    int shownIndex_ = kFirstRecordFileIndex;
    bool clearRequest_ = false;
    bool firstTick_ = true;
    bool writeFailed_ = false;
    // Ticks of this recording in which no stream byte arrived.
    uint64_t lastBytes_ = 0;
    int quietTicks_ = 0;
    std::optional<LinkProblem> reportedProblem_;
    std::string statusText_;
};

}  // namespace kovaro
