#pragma once
// The status bar texts of the capture timer.
#include <cstdint>
#include <string>

namespace kovaro {

inline constexpr char kConnectedText[] = "Connected.  (Push \"Run\" button to start capturing.)";
inline constexpr char kDisconnectedText[] = "Disconnected.  (Connect PD Kovaro Device to USB port.)";
inline constexpr char kCreateRecordFileErrorText[] =
    "Creating a record file error. Please check the record file folder is writable and has enough disk space.";
inline constexpr char kVbusCountFullText[] = "VBUS Sample count full.";
inline constexpr char kPdCountFullText[] = "PD messege count full.";
// Our own: a buffer that did not reach the file must not pass unnoticed.
inline constexpr char kRecordWriteErrorText[] =
    "Writing the record file failed (disk full?). The recording was stopped; the file keeps what was written.";

// Our own, after the capturing text while the analyzer has sent nothing for
// longer than it ever pauses: the link stalls (the window stays usable, as
// every read gives up after its timeout).
std::string NoDataText(int seconds);
// How long the analyzer may stay silent while recording: it sends a sample
// block at least every three sampling intervals.
int NoDataLimitSeconds(uint32_t samplingIntervalMs);

// Elapsed recording time, e.g. " 1min  5s 042ms 007us".
std::string ElapsedTimeText(int64_t us);

// The size part of the capturing text: kilobytes up to 10 MB, then megabytes,
// each with its share of the size limit.
std::string FileSizeText(uint64_t bytesWritten, uint32_t maxFileSizeMb);

struct CapturingStatus {
    int64_t elapsedUs = 0;
    uint64_t bytesWritten = 0;
    uint32_t maxFileSizeMb = 100;
    int64_t packets = 0;
    int64_t maxPdCount = 1;
    int64_t samples = 0;
    int64_t maxVbusCount = 1;
};
std::string CapturingText(const CapturingStatus& status);

}  // namespace kovaro
