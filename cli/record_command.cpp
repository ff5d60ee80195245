#include <cstdio>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "capture/kv_doc.h"
#include "commands.h"
#include "interrupts.h"
#include "device/capture_engine.h"
#include "device/device_choice.h"

namespace kovaro::cli {
namespace {

constexpr auto kTickPeriod = std::chrono::seconds(1);
constexpr auto kWakeSlice = std::chrono::milliseconds(20);

// The terminal stands in for the frame: the tick's status line goes to
// stdout once a second, messages to stderr, and the dialogs are answered by
// the options the command was given.
class TerminalCaptureHost : public CaptureHost {
public:
    void ShowStatus(const std::string& text) override
    {
        std::printf("%s\n", text.c_str());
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

// Sleeps until `until`, or less when interrupted.
void SleepUntil(std::chrono::steady_clock::time_point until)
{
    while (!InterruptGuard::Raised() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kWakeSlice);
}

}  // namespace

int RunRecord(const RecordOptions& o)
{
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
    return engine.WriteFailed() ? 1 : 0;  // the message is already on stderr
}

}  // namespace kovaro::cli
