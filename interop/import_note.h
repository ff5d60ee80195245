#pragma once
// What a record file made from a logic capture says about its source: an
// information block behind the stream, which readers of record files skip.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "capture/info_block.h"
#include "interop/logic_capture.h"

namespace kovaro::interop {

// Entry types of the block; no other information block uses them.
inline constexpr uint8_t kInfoImportSource = 48;  // format (1), tick divisor - 1 (1), sample rate Hz (8)
inline constexpr uint8_t kInfoImportCc1 = 49;     // name of the channel read as CC1
inline constexpr uint8_t kInfoImportCc2 = 50;     // name of the channel read as CC2

struct ImportNote {
    CaptureFormat format = CaptureFormat::kSigrokSession;
    uint64_t sampleRateHz = 0;
    int tickDivisor = 20;
    std::string cc1Channel;  // empty when the capture had no CC1
    std::string cc2Channel;
};

InfoBlock ImportNoteBlock(const ImportNote& note);
std::optional<ImportNote> ParseImportNote(InfoBlockView block);

// The note among the information blocks at the end of a record file (saving
// markers may append more behind it); none for a file recorded by an analyzer.
std::optional<ImportNote> ReadImportNote(const std::filesystem::path& path);

// "converted from a sigrok session sampled at 2400 kHz (CC1 from D0, CC2 from D1) with tick divisor 20 (2.4 MHz)"
std::string ImportNoteText(const ImportNote& note);

}  // namespace kovaro::interop
