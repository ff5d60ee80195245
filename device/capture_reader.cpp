#include "device/capture_reader.h"

#include <cerrno>
#include <chrono>
#include <new>

#include "capture/block.h"

namespace kovaro {
namespace {

// While no analyzer is open the reader naps this long in all, in slices so
// that a stop or quit is seen at once.
constexpr auto kClosedSleep = std::chrono::milliseconds(1000);
constexpr auto kClosedSleepSlice = std::chrono::milliseconds(10);

}  // namespace

CaptureReader::CaptureReader(DeviceLink& link) : link_(link)
{
    SetCalibration(kUnityCalRatios);
}

CaptureReader::~CaptureReader()
{
    Quit();
}

void CaptureReader::SetCalibration(const CalRatios& ratios)
{
    for (size_t i = 0; i < ratios.size(); ++i)
        calRatios_[i].store(ratios[i], std::memory_order_relaxed);
}

void CaptureReader::Start()
{
    if (thread_.joinable())
        return;
    readerAlive.store(true);
    thread_ = std::thread([this] { Loop(); });
}

void CaptureReader::Quit()
{
    if (!thread_.joinable())
        return;
    if (readerAlive.load())
        quitRequest.store(true);
    thread_.join();
}

void CaptureReader::PrepareRecording(const RecordNaming& naming, const std::string& folder,
                                     const RecordDeviceInfo& device)
{
    naming_ = naming;
    folder_ = folder;
    device_ = device;
}

std::string CaptureReader::RecordFileNameOf(int index) const
{
    return RecordFileName(naming_, index).value_or(std::string());
}

std::string CaptureReader::RecordFilePath(int index) const
{
    const std::string name = RecordFileNameOf(index);
    return name.empty() ? name : JoinRecordFolder(folder_, name);
}

bool CaptureReader::CreateRecordFile(int index)
{
    const std::string path = RecordFilePath(index);
    if (path.empty())
        return false;
    CalRatios ratios{};
    for (size_t i = 0; i < ratios.size(); ++i)
        ratios[i] = calRatios_[i].load(std::memory_order_relaxed);
    liveRestart_.store(true);
    if (!writer_.Create(path, ratios, device_, createMode_.load()))
        return false;
    if (rotateRequest.exchange(false))
        rotated.store(true);
    return true;
}

LiveReadings CaptureReader::Load(const LiveWords& w)
{
    LiveReadings r;
    r.vbusMv = uint16_t(w[kCalVbusMv].load(std::memory_order_relaxed));
    r.cc1Mv = uint16_t(w[kCalCc1Mv].load(std::memory_order_relaxed));
    r.cc2Mv = uint16_t(w[kCalCc2Mv].load(std::memory_order_relaxed));
    r.vbusMa = int16_t(w[kCalVbusMa].load(std::memory_order_relaxed));
    r.cc1Ma = int16_t(w[kCalCc1Ma].load(std::memory_order_relaxed));
    r.cc2Ma = int16_t(w[kCalCc2Ma].load(std::memory_order_relaxed));
    return r;
}

void CaptureReader::Store(LiveWords& w, const LiveReadings& r)
{
    w[kCalVbusMv].store(r.vbusMv, std::memory_order_relaxed);
    w[kCalCc1Mv].store(r.cc1Mv, std::memory_order_relaxed);
    w[kCalCc2Mv].store(r.cc2Mv, std::memory_order_relaxed);
    w[kCalVbusMa].store(r.vbusMa, std::memory_order_relaxed);
    w[kCalCc1Ma].store(r.cc1Ma, std::memory_order_relaxed);
    w[kCalCc2Ma].store(r.cc2Ma, std::memory_order_relaxed);
}

void CaptureReader::Loop()
{
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kMaxReadBytes]);
    while (buffer) {
        // `recording` first: a stop request seen after it belongs to this
        // recording, not to one that ended before the UI started it.
        const bool isRecording = recording.load(std::memory_order_acquire);
        if (quitRequest.load()) {
            if (!isRecording)
                break;
            stopRequest.store(true);
        }
        // The request stays raised until the file is finished and `recording`
        // has fallen, so the recording never looks as if it ran again while
        // the file is written out; the next recording lowers it.
        if (isRecording && stopRequest.load()) {
            FinishRecording();
            stopDone.store(true);
            continue;
        }
        if (!link_.IsOpen()) {
            SleepWhileClosed();
            continue;
        }
        const size_t n = link_.Read(std::span(buffer.get(), kMaxReadBytes));
        if (n == 0)
            continue;
        const std::span<const uint8_t> received(buffer.get(), n);
        if (recording.load(std::memory_order_acquire))
            WriteAndRotate(received);
        TakeLiveValues(received);
    }
    quitRequest.store(false);
    readerAlive.store(false);
    stopDone.store(true);
}

void CaptureReader::FinishRecording()
{
    if (writer_.IsOpen())
        writer_.Finish();
    dataWritten.store(recordingBytes_ != 0);
    recordingBytes_ = 0;
    // Only now may the UI create the next file.
    recording.store(false, std::memory_order_release);
}

void CaptureReader::WriteAndRotate(std::span<const uint8_t> bytes)
{
    const uint64_t before = writer_.StreamBytes();
    if (!writer_.Append(bytes)) {
        writeFailed.store(true);
        EndRecording(RecordingEnd::kWriteFailed, writer_.LastError());
    }
    recordingBytes_ += writer_.StreamBytes() - before;
    const std::optional<uint64_t> size = writer_.CurrentSize();
    const bool full = size && SizeLimitReached(*size, maxFileSizeMb_.load(std::memory_order_relaxed));
    if (!full && !rotateRequest.load())
        return;
    // The index moves on only with a file behind it, so the document is never
    // sent to a file that does not exist.
    const int index = fileIndex.load();
    if (!CanRotate(multipleFiles_.load(), index))
        EndRecording(!multipleFiles_.load() ? (full ? RecordingEnd::kSizeLimit : RecordingEnd::kCountLimit)
                                            : RecordingEnd::kLastFileIndex);
    else if (CreateRecordFile(index + 1))
        fileIndex.store(index + 1);
    else if (writer_.LastError() == EEXIST)
        EndRecording(RecordingEnd::kNextFileExists);
    else
        EndRecording(RecordingEnd::kNextFileFailed, writer_.LastError());
}

void CaptureReader::EndRecording(RecordingEnd cause, int error)
{
    // The first cause is the one that ended it.
    if (!stopRequest.load()) {
        endCause.store(cause);
        endError.store(error);
    }
    stopRequest.store(true);
}

void CaptureReader::TakeLiveValues(std::span<const uint8_t> bytes)
{
    if (liveRestart_.exchange(false)) {
        liveClock_.Reset();
        liveFirstTime_.store(kNoTime, std::memory_order_relaxed);
    }
    CalRatios ratios;
    for (size_t i = 0; i < ratios.size(); ++i)
        ratios[i] = calRatios_[i].load(std::memory_order_relaxed);
    for (size_t at = 0; at + kBlockSize <= bytes.size(); at += kBlockSize) {
        const uint8_t* block = bytes.data() + at;
        if (KindOfBlock(block) != BlockKind::Samples)
            continue;
        const int count = SampleCountOf(block);
        for (int k = 0; k < count; ++k) {
            const RawSample raw = ReadSampleRecord(block, k);
            LiveReadings r{raw.vbusMv, raw.cc1Mv, raw.cc2Mv, CurrentFromRaw(raw.vbusCurrent),
                           CurrentFromRaw(raw.cc1Current), CurrentFromRaw(raw.cc2Current)};
            Store(liveRaw_, r);
            CVbusInfo cal;
            SetCalibratedValues(cal, raw, ratios);
            Store(liveCal_, LiveReadings{cal.vbusMv, cal.cc1Mv, cal.cc2Mv, cal.vbusMa, cal.cc1Ma, cal.cc2Ma});

            const uint64_t t = liveClock_.Extend(raw.timeStamp);
            if (liveFirstTime_.load(std::memory_order_relaxed) == kNoTime)
                liveFirstTime_.store(t, std::memory_order_relaxed);
            liveTime_.store(t, std::memory_order_relaxed);

            const bool present = raw.vbusMv >= kVbusPresentMv;
            if (present != vbusPresent_) {
                vbusPresent_ = present;
                if (onVbusCrossing_)
                    onVbusCrossing_(cal.vbusMv, uint32_t(cal.cc2Mv) << 16 | cal.cc1Mv);
            }
        }
    }
}

void CaptureReader::SleepWhileClosed()
{
    for (auto slept = std::chrono::milliseconds(0); slept < kClosedSleep; slept += kClosedSleepSlice) {
        if (quitRequest.load() || (recording.load() && stopRequest.load()) || link_.IsOpen())
            return;
        std::this_thread::sleep_for(kClosedSleepSlice);
    }
}

}  // namespace kovaro
