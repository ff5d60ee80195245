#include "device/capture_status_text.h"

#include <algorithm>

#include "capture/block.h"
#include "capture/text_format.h"

namespace kovaro {
namespace {

constexpr uint64_t kKbSwitchBytes = 10000000;

// A limit of 0 never comes from the settings; it must not divide by zero.
int64_t Percent(int64_t count, int64_t of)
{
    return of > 0 ? count * 100 / of : 0;
}

}  // namespace

std::string NoDataText(int seconds) { return Format("    [No data from the analyzer for %ds]", seconds); }

int NoDataLimitSeconds(uint32_t samplingIntervalMs)
{
    constexpr int kMinSeconds = 3;
    const int64_t blockMs = int64_t(kMaxSamplesPerBlock) * samplingIntervalMs;
    return std::max<int>(kMinSeconds, int(2 * blockMs / 1000));
}

std::string ElapsedTimeText(int64_t us)
{
    const char sign = us < 0 ? '-' : ' ';
    const uint64_t magnitude = us < 0 ? uint64_t(0) - uint64_t(us) : uint64_t(us);
    const uint64_t s = magnitude / 1000000;
    const int hours = int(s / 3600);
    const int minutes = int((s / 60) % 60);
    const int seconds = int(s % 60);
    const int ms = int((magnitude % 1000000) / 1000);
    const int micro = int(magnitude % 1000);
    if (hours != 0)
        return Format("%c%dh %2dmin %2ds %03dms %03dus", sign, hours, minutes, seconds, ms, micro);
    if (minutes != 0)
        return Format("%c%2dmin %2ds %03dms %03dus", sign, minutes, seconds, ms, micro);
    return Format("%c%2ds %3dms %3dus", sign, seconds, ms, micro);
}

std::string FileSizeText(uint64_t bytesWritten, uint32_t maxFileSizeMb)
{
    if (bytesWritten <= kKbSwitchBytes) {
        const int64_t kb = int64_t(bytesWritten / 1000);
        return Format("    [File Size=%dKB (%d%%) ]", int(kb), int(Percent(kb, int64_t(maxFileSizeMb) * 1000)));
    }
    const int64_t mb = int64_t(bytesWritten / 1000 / 1000);
    return Format("    [File Size=%dMB (%d%%) ]", int(mb), int(Percent(mb, maxFileSizeMb)));
}

std::string CapturingText(const CapturingStatus& st)
{
    std::string text = Format("Capturing... %s", ElapsedTimeText(st.elapsedUs).c_str());
    text += FileSizeText(st.bytesWritten, st.maxFileSizeMb);
    text += Format("    [PD Packets=%d (%d%%) ]", int(st.packets), int(Percent(st.packets, st.maxPdCount)));
    text += Format("     [VBUS Samples=%d (%d%%) ]", int(st.samples), int(Percent(st.samples, st.maxVbusCount)));
    return text;
}

}  // namespace kovaro
