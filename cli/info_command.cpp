#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "capture/block.h"
#include "capture/record_file_header.h"
#include "capture/text_format.h"
#include "commands.h"
#include "interop/import_note.h"
#include "load_capture.h"
#include "output_check.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

// The header and calibration blocks in front of the stream.
constexpr uint64_t kLeadingBytes = 2 * kBlockSize;

void Line(const char* key, const std::string& value) { std::printf("%-22s %s\n", key, value.c_str()); }

std::string Optional(const std::optional<uint64_t>& v)
{
    return v ? std::to_string(*v) : std::string("none");
}

std::string HeaderText(const RecordFileSummary& s)
{
    switch (s.header) {
    case RecordHeaderState::kComplete:
        return "complete";
    case RecordHeaderState::kPlaceholder:
        return "placeholder (the recording is running or was interrupted)";
    case RecordHeaderState::kMissing:
        break;
    }
    return "none (the file does not start with a header block)";
}

std::string SerialText(const SerialBytes& serial)
{
    std::string hex;
    for (uint8_t b : serial)
        hex += Format("%02X", b);
    return hex;
}

// What the file holds, against what the store read of it: whole blocks only.
void PrintFileBytes(uint64_t fileBytes, const CCaptureStore& store)
{
    Line("file bytes", std::to_string(fileBytes));
    if (fileBytes > store.DecodePos())
        Line("partial block", Format("%llu bytes at the end, not read (the file ends inside a block)",
                                     static_cast<unsigned long long>(fileBytes - store.DecodePos())));
}

void PrintHeader(const RecordFileSummary& s, uint64_t wholeBlockBytes)
{
    Line("header", HeaderText(s));
    if (s.firmwareVersion)
        Line("firmware", Format("%X.%02X", *s.firmwareVersion >> 8, *s.firmwareVersion & 0xFF));
    if (s.serial)
        Line("serial", SerialText(*s.serial));
    if (!s.streamByteCount)
        return;
    // Trailers and stitched files add bytes behind the stream; fewer bytes
    // than the header counts means the file lost its end.
    const uint64_t present = wholeBlockBytes > kLeadingBytes ? wholeBlockBytes - kLeadingBytes : 0;
    if (present < *s.streamByteCount)
        Line("stream bytes", Format("%llu by the header, but the file holds only %llu (it was cut short)",
                                    static_cast<unsigned long long>(*s.streamByteCount),
                                    static_cast<unsigned long long>(present)));
    else
        Line("stream bytes", std::to_string(*s.streamByteCount));
}

constexpr int32_t kResidentPackets = 4096;
constexpr int32_t kResidentSamples = 65536;

void PrintCapture(const CCaptureStore& store)
{
    static const char* const kRatioNames[kCalCount] = {"cal VBUS voltage", "cal CC1 voltage", "cal CC2 voltage",
                                                       "cal VBUS current", "cal CC1 current", "cal CC2 current"};
    for (int i = 0; i < kCalCount; ++i)
        Line(kRatioNames[i], Format("%d ppm", store.CalibrationRatios()[size_t(i)]));
    Line("samples", std::to_string(store.SampleCount() + store.DroppedSampleCount()));
    Line("packets", std::to_string(store.PacketCount() + store.DroppedPacketCount()));
    Line("unusable blocks", std::to_string(store.UnusableBlocks()));
    if (store.SampleCount())
        Line("sample span us", std::to_string(store.SampleAt(store.SampleCount() - 1)->relTimeUs));
    if (store.PacketCount())
        Line("packet span us", Format("%llu .. %llu", static_cast<unsigned long long>(*store.EarliestPacketTime()),
                                      static_cast<unsigned long long>(store.PacketAt(store.PacketCount() - 1)->relTimeUs)));

    const CaptureStatistics& st = store.Statistics();
    Line("max voltage mV", std::to_string(st.maxVoltage));
    Line("current mA", Format("%d .. %d", st.minCurrent, st.maxCurrent));
    Line("power mW", Format("%d .. %d", st.minPower, st.maxPower));
    Line("max VBUS power mW", Format("%d (%u mV, %d mA)", st.maxVbusPower, st.maxVbusPowerMv, st.maxVbusPowerMa));
    Line("min VBUS power mW", Format("%d (%u mV, %d mA)", st.minVbusPower, st.minVbusPowerMv, st.minVbusPowerMa));

    Line("time origin us", std::to_string(store.FileOrigin()));
    const MarkerTimes& m = store.FileMarkerTimes();
    Line("marker A", Optional(m.markerA));
    Line("marker B", Optional(m.markerB));
    Line("marker O", Optional(m.markerO));
    Line("marker X", Optional(m.markerX));
    Line("list markers", std::to_string(store.ListMarkerTimes().size()));
}

void PrintPacketStats(const PacketStats& s)
{
    const std::pair<const char*, int32_t> counters[] = {
        {"total", s.total}, {"on CC1", s.onCc1}, {"on CC2", s.onCc2}, {"no preamble", s.noPreamble},
        {"bad CRC", s.crcBad}, {"no EOP", s.noEop}, {"UI out of range", s.uiOutOfRange}, {"SOP", s.sop},
        {"SOP'", s.sopPrime}, {"SOP''", s.sopDoublePrime}, {"Hard Reset", s.hardReset},
        {"Cable Reset", s.cableReset}, {"SOP'_Debug", s.sopPrimeDebug}, {"SOP''_Debug", s.sopDoublePrimeDebug},
        {"other ordered set", s.otherOrderedSet}, {"SOP from source", s.sopFromSource},
        {"SOP from sink", s.sopFromSink}, {"SOP from DFP", s.sopFromDfp}, {"SOP from UFP", s.sopFromUfp},
    };
    for (const auto& [name, value] : counters)
        Line((std::string("packets: ") + name).c_str(), std::to_string(value));
    const std::pair<const char*, const std::array<int32_t, 32>*> byType[] = {
        {"control type", &s.controlByType}, {"data type", &s.dataByType}, {"extended type", &s.extendedByType}};
    for (const auto& [name, table] : byType)
        for (size_t t = 0; t < table->size(); ++t)
            if ((*table)[t])
                Line(Format("packets: %s %zu", name, t).c_str(), std::to_string((*table)[t]));
}

}  // namespace

int RunInfo(const std::string& path)
{
    TerminalStatus status;
    CCaptureStore store(&status);
    // The summary needs counts and statistics, which grow as packets and
    // samples arrive, and the newest ones: the oldest go as the file is read,
    // so that a file of any size takes a few megabytes.
    store.ApplyLimits(kResidentPackets, kResidentSamples, true, true);
    if (!LoadRecordFile(store, path))
        return 1;
    std::error_code error;
    const uint64_t fileBytes = std::filesystem::file_size(path, error);
    Line("file", path);
    PrintFileBytes(error ? store.DecodePos() : fileBytes, store);
    if (const auto summary = ReadRecordFileSummary(path))
        PrintHeader(*summary, store.DecodePos());
    if (const auto note = interop::ReadImportNote(path))
        Line("converted", interop::ImportNoteText(*note));
    PrintCapture(store);
    PrintPacketStats(store.packetStats());
    return FinishOutput(0);
}

}  // namespace kovaro::cli
