#include <cstdio>
#include <cstring>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "capture/kv_doc.h"
#include "commands.h"
#include "interrupts.h"
#include "output_check.h"
#include "device/capture_engine.h"
#include "device/capture_status_text.h"
#include "device/device_choice.h"

namespace kovaro::cli {
namespace {

constexpr auto kTickPeriod = std::chrono::seconds(1);
constexpr auto kWakeSlice = std::chrono::milliseconds(20);
// The status bar's idle text points at a button; a terminal has none.
constexpr char kTerminalConnectedText[] = "Connected.  (Recording starts; Ctrl-C stops it.)";

// The terminal stands in for the frame: the tick's status line goes to
// stdout once a second, messages to stderr, and the dialogs are answered by
// the options the command was given.
class TerminalCaptureHost : public CaptureHost {
public:
    void ShowStatus(const std::string& text) override
    {
        std::printf("%s\n", text == kConnectedText ? kTerminalConnectedText : text.c_str());
        std::fflush(stdout);
    }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "kovaro-cli: %s\n", text.c_str()); }
    // A recording's document is its record file, already on disk.
    bool SaveModified() override { return true; }
    bool EditRecordFileSettings(RecordSettings&, std::string&) override { return true; }
    void LinkProblemChanged(const std::string& text) override
    {
        std::fprintf(stderr, "kovaro-cli: %s\n", text.c_str());
    }
};

std::unique_ptr<DeviceLink> OpenLink(const std::string& device)
{
    std::string error;
    std::unique_ptr<DeviceLink> link = OpenDeviceByName(device, error);
    if (!link)
        std::fprintf(stderr, "kovaro-cli: %s\n", error.c_str());
    return link;
}

// The first file of the recording that is already there; empty when none.
// With numbered files every number the recording could reach is checked, so
// that it does not stop at a rotation hours later.
std::string ExistingRecordFile(const RecordOptions& o, const std::string& baseName)
{
    const RecordNaming naming{baseName, o.multi, {}};
    const int last = o.multi ? kMaxRecordFileIndex : kFirstRecordFileIndex;
    for (int index = kFirstRecordFileIndex; index <= last; ++index) {
        const std::optional<std::string> name = RecordFileName(naming, index);
        std::error_code error;
        if (name && std::filesystem::exists(JoinRecordFolder(o.folder, *name), error))
            return JoinRecordFolder(o.folder, *name);
    }
    return {};
}

// Why the recording ended, when it was not asked to; true for the ends that
// are failures.
bool ReportEnd(const CaptureEngine& engine, const RecordOptions& o)
{
    const std::string next = engine.RecordFilePath(engine.FileIndex() + 1);
    const char* reason = std::strerror(engine.EndError());
    switch (engine.EndCause()) {
    case RecordingEnd::kStopped:
        return false;
    case RecordingEnd::kSizeLimit:
        std::fprintf(stderr, "kovaro-cli: recording stopped: the file passed the size limit of %u MB "
                             "(--multi goes on in numbered files)\n", o.maxMb);
        return false;
    case RecordingEnd::kCountLimit:
        std::fprintf(stderr, "kovaro-cli: recording stopped: the packet or sample count limit was reached "
                             "(--multi goes on in numbered files)\n");
        return false;
    case RecordingEnd::kLastFileIndex:
        std::fprintf(stderr, "kovaro-cli: recording stopped: file %d, the last a recording can have, reached "
                             "its limit\n", kMaxRecordFileIndex);
        return false;
    case RecordingEnd::kNextFileExists:
        std::fprintf(stderr, "kovaro-cli: recording stopped: the next file '%s' exists (--overwrite replaces "
                             "it)\n", next.c_str());
        return true;
    case RecordingEnd::kNextFileFailed:
        std::fprintf(stderr, "kovaro-cli: recording stopped: cannot create the next file '%s': %s\n", next.c_str(),
                     reason);
        return true;
    case RecordingEnd::kWriteFailed:
        std::fprintf(stderr, "kovaro-cli: recording stopped: cannot write '%s': %s\n",
                     engine.RecordFilePath(engine.FileIndex()).c_str(), reason);
        return true;
    case RecordingEnd::kDeviceGone:
        std::fprintf(stderr, "kovaro-cli: recording stopped: the analyzer was disconnected\n");
        return true;
    }
    return true;
}

// Sleeps until `until`, or less when interrupted.
void SleepUntil(std::chrono::steady_clock::time_point until)
{
    while (!InterruptGuard::Raised() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kWakeSlice);
}

}  // namespace

int RunRecord(const RecordOptions& o)
{
    // A time-stamped name is new each second; the files are still created
    // only where none is.
    if (!o.overwrite && !o.timestamp) {
        const std::string existing = ExistingRecordFile(o, RecordBaseName(o.caption, std::nullopt));
        if (!existing.empty()) {
            std::fprintf(stderr, "kovaro-cli: '%s' exists; give --overwrite to replace it, or another --caption\n",
                         existing.c_str());
            return 1;
        }
    }
    std::unique_ptr<DeviceLink> link = OpenLink(o.device);
    if (!link)
        return 1;
    InterruptGuard interrupts;
    CKvDoc doc;
    TerminalCaptureHost host;
    CaptureEngine engine(*link, doc, host);
    RecordSettings& settings = engine.Settings();
    settings.folder = o.folder;
    settings.caption = o.caption;
    settings.appendTimestamp = o.timestamp;
    settings.multipleFiles = o.multi;
    settings.maxFileSizeMb = o.maxMb;
    settings.samplingIntervalMs = o.intervalMs;
    settings.doNotAskAgain = true;
    settings.keepExistingFiles = !o.overwrite;
    engine.Start();
    engine.Tick();
    if (!link->IsOpen())
        return 1;  // the reason is already on stderr
    if (!engine.Run())
        return 1;

    const auto start = std::chrono::steady_clock::now();
    const auto end = o.durationS ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(*o.durationS))
                                 : std::chrono::steady_clock::time_point::max();
    for (auto next = start + kTickPeriod; !InterruptGuard::Raised() && engine.Recording(); next += kTickPeriod) {
        SleepUntil(std::min(next, end));
        if (InterruptGuard::Raised() || std::chrono::steady_clock::now() >= end)
            break;
        engine.Tick();
    }
    if (engine.Recording()) {
        engine.Stop();
        while (engine.Recording())
            std::this_thread::sleep_for(kWakeSlice);
    }
    engine.Tick();  // the document takes the file's last bytes
    engine.Quit();

    for (int i = 1; i <= engine.FileIndex(); ++i) {
        const std::string path = engine.RecordFilePath(i);
        if (!path.empty())
            std::printf("recorded %s\n", path.c_str());
    }
    const bool failed = ReportEnd(engine, o);
    return FinishOutput(failed || engine.WriteFailed() ? 1 : 0);
}

}  // namespace kovaro::cli
