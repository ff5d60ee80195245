#include "device/capture_engine.h"

#include "device/capture_status_text.h"

namespace kovaro {

CaptureEngine::CaptureEngine(DeviceLink& link, CKvDoc& doc, CaptureHost& host)
    : link_(link), doc_(doc), host_(host), reader_(link)
{
}

CaptureEngine::~CaptureEngine()
{
    Quit();
}

void CaptureEngine::SetVbusCrossingCallback(VbusCrossingCallback callback)
{
    reader_.SetVbusCrossingCallback(std::move(callback));
}

void CaptureEngine::Start()
{
    PublishSettings();
    reader_.Start();
}

void CaptureEngine::Quit()
{
    reader_.Quit();
    doc_.Store().SetRecording(false);
}

void CaptureEngine::PublishSettings()
{
    reader_.SetSizeLimit(settings_.maxFileSizeMb);
    reader_.SetMultipleFiles(settings_.multipleFiles);
    reader_.SetCreateMode(settings_.keepExistingFiles ? CreateMode::kKeepExisting : CreateMode::kReplace);
}

bool CaptureEngine::RecordingRunning() const
{
    return reader_.readerAlive.load() && reader_.recording.load() && !reader_.quitRequest.load() &&
           !reader_.stopRequest.load();
}

bool CaptureEngine::CanRun() const
{
    return link_.IsOpen() && !RecordingRunning();
}

bool CaptureEngine::CanStop() const
{
    return link_.IsOpen() && RecordingRunning();
}

bool CaptureEngine::CanClear() const
{
    return doc_.Store().SampleCount() > 0;
}

bool CaptureEngine::ResetDocument()
{
    const bool running = link_.IsOpen() && RecordingRunning();
    if (!running && doc_.modified && !host_.SaveModified())
        return false;
    host_.BeforeDocumentReset();
    doc_.DeleteContents();
    doc_.modified = false;
    host_.RefreshViewState();
    reader_.rotated.store(false);
    return true;
}

bool CaptureEngine::Run()
{
    if (!reader_.readerAlive.load() || reader_.recording.load())
        return false;
    if (!ResetDocument())
        return false;
    baseName_ = RecordBaseName(settings_.caption,
                               settings_.appendTimestamp ? std::optional(LocalRecordTimeNow()) : std::nullopt);
    if (handedOverName_.empty() && !settings_.doNotAskAgain &&
        !host_.EditRecordFileSettings(settings_, baseName_))
        return false;
    return StartRecording(kFirstRecordFileIndex);
}

bool CaptureEngine::StartRecording(int index)
{
    PublishSettings();
    const std::string& folder = handedOverFolder_.empty() ? settings_.folder : handedOverFolder_;
    reader_.PrepareRecording(RecordNaming{baseName_, settings_.multipleFiles, handedOverName_}, folder,
                             RecordDeviceInfo{link_.FwVersion(), link_.serialBytes()});
    reader_.fileIndex.store(index);
    shownIndex_ = index;
    reader_.rotated.store(false);
    reader_.rotateRequest.store(false);
    if (!reader_.CreateRecordFile(index)) {
        host_.ShowMessage(kCreateRecordFileErrorText);
        // Offered so that the folder can be changed; the recording does not
        // start whatever the answer.
        std::string ignored = baseName_;
        host_.EditRecordFileSettings(settings_, ignored);
        return false;
    }
    {
        std::lock_guard guard(doc_.Store().Lock());
        doc_.AttachToRecording(reader_.Folder(), reader_.RecordFileNameOf(index));
        doc_.Store().SetRecording(true);
    }
    host_.RecordFileAttached(doc_.Path());
    host_.UpdateAllViews();
    clearRequest_ = false;
    reader_.stopRequest.store(false);
    reader_.dataWritten.store(false);
    reader_.writeFailed.store(false);
    reader_.endCause.store(RecordingEnd::kStopped);
    reader_.endError.store(0);
    writeFailed_ = false;
    lastBytes_ = 0;
    quietTicks_ = 0;
    reader_.recording.store(true, std::memory_order_release);
    return true;
}

void CaptureEngine::Stop()
{
    clearRequest_ = false;
    reader_.stopRequest.store(true);
}

void CaptureEngine::Clear()
{
    if (reader_.readerAlive.load() && reader_.recording.load()) {
        clearRequest_ = true;
        reader_.stopRequest.store(true);
        return;
    }
    if (ResetDocument())
        host_.UpdateAllViews();
}

void CaptureEngine::ApplyLimits()
{
    doc_.Store().ApplyLimits(settings_.maxPdCount, settings_.maxVbusCount, settings_.pdAutoRemove,
                             settings_.vbusAutoRemove);
}

// Under the store lock: moves the document to the file the reader writes now,
// then decodes what has arrived.
void CaptureEngine::FollowRecordFile()
{
    std::lock_guard guard(doc_.Store().Lock());
    ApplyLimits();
    const int index = reader_.fileIndex.load();
    if (index != shownIndex_) {
        shownIndex_ = index;
        // Once the recording has ended the user may keep a modified document;
        // it then stays on the file it shows.
        if (ResetDocument()) {
            doc_.AttachToRecording(reader_.Folder(), reader_.RecordFileNameOf(index));
            host_.RecordFileAttached(doc_.Path());
        }
    }
    doc_.Store().DecodeNew();
}

// Before the file's first sample there is nothing to measure from; the
// recording has then lasted no time worth showing.
int64_t CaptureEngine::ElapsedUs() const
{
    const uint64_t first = reader_.LiveFirstTime();
    if (first == CaptureReader::kNoTime)
        return 0;
    return int64_t(reader_.LiveTime() - first);
}

void CaptureEngine::SetStatus(const std::string& text)
{
    statusText_ = text;
    host_.ShowStatus(text);
}

std::string CaptureEngine::StallText()
{
    const uint64_t bytes = reader_.BytesWritten();
    quietTicks_ = bytes == lastBytes_ ? quietTicks_ + 1 : 0;
    lastBytes_ = bytes;
    return quietTicks_ > NoDataLimitSeconds(settings_.samplingIntervalMs) ? NoDataText(quietTicks_) : std::string();
}

void CaptureEngine::ApplyCountLimits()
{
    const CCaptureStore& store = doc_.Store();
    if (!link_.IsOpen()) {
        reader_.endCause.store(RecordingEnd::kDeviceGone);
        Stop();
        return;
    }
    if (settings_.captureFullStop && (store.vbusFull || store.pdFull)) {
        host_.ShowMessage(store.vbusFull ? kVbusCountFullText : kPdCountFullText);
        reader_.endCause.store(RecordingEnd::kCountLimit);
        Stop();
        return;
    }
    if (!reader_.rotated.load() && (store.vbusFull || store.pdFull))
        reader_.rotateRequest.store(true);
}

void CaptureEngine::Tick()
{
    PublishSettings();
    const bool wasOpen = link_.IsOpen();
    const bool open = link_.Poll(settings_.samplingIntervalMs);
    if (open != wasOpen)
        host_.UpdateAllViews();
    if (!reportedProblem_ || *reportedProblem_ != link_.Problem()) {
        reportedProblem_ = link_.Problem();
        if (link_.Problem() != LinkProblem::kNone)
            host_.LinkProblemChanged(LinkProblemText(link_.Problem()));
    }
    if (firstTick_) {
        firstTick_ = false;
        host_.FirstTick(open);
    }
    if (reader_.stopDone.exchange(false))
        host_.UpdateAllViews();
    if (reader_.writeFailed.exchange(false)) {
        writeFailed_ = true;
        host_.ShowMessage(kRecordWriteErrorText);
    }

    if (reader_.recording.load()) {
        FollowRecordFile();
        host_.ScrollToNewestSample();
        host_.UpdateAllViews();
        const CCaptureStore& store = doc_.Store();
        SetStatus(CapturingText(CapturingStatus{ElapsedUs(), reader_.BytesWritten(), settings_.maxFileSizeMb,
                                                int64_t(store.PacketCount()), settings_.maxPdCount,
                                                int64_t(store.SampleCount()), settings_.maxVbusCount}) +
                  StallText());
    } else if (clearRequest_) {
        // Clear while recording: the recording goes on in the next file of
        // the same name, so the file just finished stays as it is.
        clearRequest_ = false;
        reader_.dataWritten.store(false);
        const int next = reader_.fileIndex.load() + 1;
        if (link_.IsOpen() && next <= kMaxRecordFileIndex && ResetDocument())
            StartRecording(next);
    } else if (reader_.dataWritten.exchange(false)) {
        doc_.Store().SetRecording(false);
        FollowRecordFile();
        host_.RefreshViewState();
        host_.UpdateAllViews();
    } else {
        doc_.Store().SetRecording(false);
        SetStatus(open ? kConnectedText : kDisconnectedText);
    }

    if (reader_.recording.load() && !reader_.stopRequest.load())
        ApplyCountLimits();
    host_.RefreshLiveReadings();
}

}  // namespace kovaro
