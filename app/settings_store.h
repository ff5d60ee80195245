#pragma once
// Every persistent setting of the application: loaded once at start-up
// before the main window exists, changed in memory by the parts that use
// them, written back once at exit. Each key and its default exists once, in
// the key table of settings_store.cpp.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/font_description.h"
#include "app/settings_backend.h"
#include "capture/vbus_info.h"
#include "pd/column_table.h"

namespace kovaro {

inline constexpr const char* kSettingsOrganisation = "Orlent, corp.";
inline constexpr const char* kSettingsApplication = "Kovaro";
inline constexpr const char* kSettingsSection = "PDKVRAPP";
inline constexpr const char* kRecordFolderName = "QTX5R8";

// Main window size, splitter sizes and the message list font
// ("PDKovaroAppSettings", 120 bytes).
struct WindowBlock {
    static constexpr size_t kBytes = 120;
    static constexpr uint32_t kSignature = 0x5555AAAA;
    static constexpr uint32_t kVersion = 256;

    int32_t windowWidth = 1200;
    int32_t windowHeight = 700;
    int32_t listRowHeight = 100;
    int32_t treeColumnWidth = 100;
    // Set when listFont holds the font the user chose for the message list.
    bool listFontPresent = false;
    std::array<uint8_t, FontDescription::kBytes> listFont{};

    friend bool operator==(const WindowBlock&, const WindowBlock&) = default;

    std::array<uint8_t, kBytes> ToBytes() const;
    // None unless the block is exactly 120 bytes with the signature and version.
    static std::optional<WindowBlock> FromBytes(const ByteBlock& bytes);

    // The list font, when one is stored and it is a usable font.
    std::optional<FontDescription> ListFont() const;
    void SetListFont(const FontDescription& font);
};

struct AppSettings {
    static constexpr int32_t kDefaultMaxPdCount = 99999;
    static constexpr int32_t kDefaultMaxVbusCount = 9999999;

    WindowBlock window;
    bool launchDriverInstaller = true;
    std::string recordFileFolder;  // never empty after loading: the default folder stands in
    std::string recordFileCaption = "RAViveriv";
    int32_t recordMaxFileSizeMb = 100;
    int32_t recordVbusSamplingIntervalMs = 10;
    int32_t recordMaxPdPacketCount = kDefaultMaxPdCount;
    int32_t recordMaxVbusInfoCount = kDefaultMaxVbusCount;
    bool recordDoNotAskAgain = false;
    bool recordAppendTimestamp = false;
    bool recordMultiCaptureFile = false;
    bool recordCaptureFullStop = false;
    bool recordPdPacketAutoRemove = false;
    bool recordVbusInfoAutoRemove = false;
    bool graphShowPlots = false;
    bool graphShowPdPackets = true;
    bool graphAutoScroll = true;
    bool pdMessageAutoScroll = true;
    int32_t ctrlViewHeight = 0;
    bool vbusCurrDirCfgDoNotAskAgain = false;
    bool vbusCurrDirReverse = false;
    // Off reads every file with the plain bit recovery alone, so that a user
    // can see which packets the line really damaged.
    bool decodeRecovery = true;
    CalRatios calRatios = kUnityCalRatios;
    FontDescription graphFont = FontDescription::DefaultGraphFont();

    // Not stored: whether the window block came from the settings (else its
    // defaults stand, and the frame may fit them to the font).
    bool windowStored = false;
};

// The sampling intervals the analyzer accepts, in milliseconds; 0 means none is sent.
bool IsSamplingInterval(int32_t ms);

// The documents folder followed by the record folder name; `fallbackRoot`
// stands in when the documents folder is unknown (empty).
std::string DefaultRecordFolder(const std::string& documentsFolder, const std::string& fallbackRoot);
// Creates the folder with its parents when it does not exist; false when it
// cannot be created.
bool EnsureFolder(const std::string& folder);

// One stored column entry: the fields a shorter value holds are read, the
// rest keep the column's default. A width below 0 or above 10000 pixels is
// damaged and takes the default width.
ColumnInfo ColumnInfoFromBytes(const ByteBlock& bytes, const ColumnInfo& defaults);
ByteBlock ColumnInfoToBytes(const ColumnInfo& info);
std::string ColumnInfoKey(int columnId);

class CCaptureStore;

// Hands the settings that change how packets are decoded and how many are
// kept to the store; it must run before the store reads a file, since a
// packet is decoded once and an opened file is held to the record limits
// (auto-remove keeping the newest) as a recording is.
void ApplyDecodeSettings(const AppSettings& settings, CCaptureStore& store);

class SettingsStore {
public:
    // `defaultRecordFolder` is used (and created) whenever the stored folder is empty.
    SettingsStore(SettingsBackend& backend, std::string defaultRecordFolder)
        : backend_(backend), defaultRecordFolder_(std::move(defaultRecordFolder))
    {
    }

    // A column without a stored entry takes its entry from `columnDefaults`.
    void Load(AppSettings& settings, ColumnTable& columns, const ColumnTable& columnDefaults = DefaultColumnInfo) const;
    void Save(const AppSettings& settings, const ColumnTable& columns);
    // Writes one on/off setting at once, for the states a user toggles
    // while the application runs.
    void SaveFlag(const AppSettings& settings, bool AppSettings::*member);

    const std::string& DefaultFolder() const { return defaultRecordFolder_; }
    SettingsBackend& Backend() { return backend_; }

private:
    SettingsBackend& backend_;
    std::string defaultRecordFolder_;
};

}  // namespace kovaro
