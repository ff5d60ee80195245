#pragma once
// The reader thread and the state it shares with the user-interface thread.
//
// The reader only reads the link, appends what it reads to the record file and
// keeps the live readings. Every shared value is an atomic with one writer at
// any moment: the user-interface thread owns the record file (and the naming
// behind it) while `recording` is false, the reader while it is true; the
// reader publishes `recording` = false only after the file is finished.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "capture/record_file_name.h"
#include "capture/record_file_writer.h"
#include "capture/time_stamp_extender.h"
#include "device/device_link.h"
#include "device/live_readings.h"

namespace kovaro {

// Reported on the reader thread when VBUS crosses kVbusPresentMv: the
// calibrated VBUS voltage and (calibrated CC2 << 16) | calibrated CC1. It must
// hand the values on without waiting.
using VbusCrossingCallback = std::function<void(uint32_t vbusMv, uint32_t ccMv)>;

// Why a recording ended. The reader sets the causes it finds itself; the
// application's recordings stop silently at a limit, the command line says
// which one it was.
enum class RecordingEnd : uint8_t {
    kStopped,         // asked for: Stop, Clear, quit
    kSizeLimit,       // the file passed the size limit without multiple files
    kCountLimit,      // the packet or sample count limit without multiple files
    kLastFileIndex,   // a limit at file 9999
    kNextFileExists,  // the next file is there and is kept
    kNextFileFailed,  // the next file could not be created
    kWriteFailed,     // a buffer did not reach the file
    kDeviceGone,      // the analyzer was unplugged
};

class CaptureReader {
public:
    static constexpr uint64_t kNoTime = ~uint64_t(0);

    explicit CaptureReader(DeviceLink& link);
    ~CaptureReader();  // quits and waits
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // Set before Start.
    void SetVbusCrossingCallback(VbusCrossingCallback callback) { onVbusCrossing_ = std::move(callback); }
    void Start();
    // Raises the quit request and waits until the thread has finished an
    // open file and ended.
    void Quit();

    // Settings the reader follows while it runs; any thread may set them.
    void SetSizeLimit(uint32_t maxFileSizeMb) { maxFileSizeMb_.store(maxFileSizeMb); }
    void SetMultipleFiles(bool on) { multipleFiles_.store(on); }
    void SetCreateMode(CreateMode mode) { createMode_.store(mode); }
    void SetCalibration(const CalRatios& ratios);

    // UI thread, only while not recording: how the recording's files are
    // named, where they go and which analyzer the headers name.
    void PrepareRecording(const RecordNaming& naming, const std::string& folder, const RecordDeviceInfo& device);
    // Creates file `index` of the prepared recording (the UI at Run, the
    // reader at rotation). Serving a rotation request marks it rotated.
    bool CreateRecordFile(int index);
    // Empty when the index or the name is not usable.
    std::string RecordFileNameOf(int index) const;
    std::string RecordFilePath(int index) const;
    const std::string& Folder() const { return folder_; }

    std::atomic<bool> readerAlive{false};
    std::atomic<bool> quitRequest{false};
    std::atomic<bool> recording{false};
    // Raised by Stop, Clear and quit, or by the reader at a limit or a failed
    // write; lowered only by the UI as it starts the next recording. It thus
    // stays raised until the stopped recording's file is finished.
    std::atomic<bool> stopRequest{false};
    std::atomic<bool> stopDone{false};
    std::atomic<bool> dataWritten{false};
    std::atomic<bool> writeFailed{false};  // a buffer did not reach the file
    std::atomic<bool> rotated{false};
    std::atomic<bool> rotateRequest{false};
    std::atomic<int> fileIndex{kFirstRecordFileIndex};
    // Written by the reader while recording, by the UI before it starts one.
    std::atomic<RecordingEnd> endCause{RecordingEnd::kStopped};
    // The system's error number behind kNextFileFailed and kWriteFailed.
    std::atomic<int> endError{0};

    uint64_t BytesWritten() const { return writer_.StreamBytes(); }
    uint64_t LiveFirstTime() const { return liveFirstTime_.load(std::memory_order_relaxed); }
    uint64_t LiveTime() const { return liveTime_.load(std::memory_order_relaxed); }
    LiveReadings LiveRaw() const { return Load(liveRaw_); }
    LiveReadings LiveCal() const { return Load(liveCal_); }

private:
    using LiveWords = std::array<std::atomic<int32_t>, kCalCount>;
    static LiveReadings Load(const LiveWords& words);
    static void Store(LiveWords& words, const LiveReadings& r);

    void Loop();
    void FinishRecording();
    void WriteAndRotate(std::span<const uint8_t> bytes);
    void EndRecording(RecordingEnd cause, int error = 0);
    void TakeLiveValues(std::span<const uint8_t> bytes);
    void SleepWhileClosed();

    DeviceLink& link_;
    std::thread thread_;
    VbusCrossingCallback onVbusCrossing_;
    CRecordFileWriter writer_;
    RecordNaming naming_;
    std::string folder_;
    RecordDeviceInfo device_;

    std::atomic<uint32_t> maxFileSizeMb_{100};
    std::atomic<bool> multipleFiles_{false};
    std::atomic<CreateMode> createMode_{CreateMode::kReplace};
    std::array<std::atomic<int32_t>, kCalCount> calRatios_;

    // Raised by file creation; the reader restarts its live clock on it, so
    // the clock has one writer.
    std::atomic<bool> liveRestart_{true};
    std::atomic<uint64_t> liveFirstTime_{kNoTime};
    std::atomic<uint64_t> liveTime_{0};
    LiveWords liveRaw_{};
    LiveWords liveCal_{};

    // Reader only.
    TimeStampExtender liveClock_;
    bool vbusPresent_ = false;
    uint64_t recordingBytes_ = 0;  // over every file of the recording
};

}  // namespace kovaro
