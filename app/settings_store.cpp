#include "app/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <variant>

#include "capture/capture_store.h"
#include "capture/little_endian.h"

namespace kovaro {

namespace {

bool AnyInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
bool FileSizeMb(int64_t v) { return v >= 1 && v <= 9999; }
bool SamplingInterval(int64_t v) { return AnyInt32(v) && IsSamplingInterval(int32_t(v)); }
bool NotNegative(int64_t v) { return v >= 0 && v <= std::numeric_limits<int32_t>::max(); }

struct IntegerKey {
    int32_t AppSettings::*member;
    bool (*valid)(int64_t);
};
struct FlagKey {
    bool AppSettings::*member;
};
struct StringKey {
    std::string AppSettings::*member;
    size_t maxLength;
};
struct CalKey {
    int index;
};
// Loaded and saved as every other key, then reset at each start (see Load).
struct LimitKey {
    int32_t AppSettings::*member;
};

struct KeySpec {
    const char* name;
    std::variant<IntegerKey, FlagKey, StringKey, CalKey, LimitKey> kind;
};

// Every scalar key of the section, in the order they are written. The
// defaults are the initial values of AppSettings' members.
const KeySpec kKeys[] = {
    {"LaunchDriverInstaller", FlagKey{&AppSettings::launchDriverInstaller}},
    {"RecordFileFolder", StringKey{&AppSettings::recordFileFolder, 4096}},
    {"RecordFileCaption", StringKey{&AppSettings::recordFileCaption, 64}},
    {"RecordMaxFileSizeMB", IntegerKey{&AppSettings::recordMaxFileSizeMb, FileSizeMb}},
    {"RecordVbusSamplingIntervalMS", IntegerKey{&AppSettings::recordVbusSamplingIntervalMs, SamplingInterval}},
    {"RecordMaxPDPacketCount", LimitKey{&AppSettings::recordMaxPdPacketCount}},
    {"RecordMaxVbusInfoCount", LimitKey{&AppSettings::recordMaxVbusInfoCount}},
    {"RecordDoNotAskAgain", FlagKey{&AppSettings::recordDoNotAskAgain}},
    {"RecordAppendTimestamp", FlagKey{&AppSettings::recordAppendTimestamp}},
    {"RecordMultiCaptureFile", FlagKey{&AppSettings::recordMultiCaptureFile}},
    {"RecordCaptureFullStop", FlagKey{&AppSettings::recordCaptureFullStop}},
    {"RecordPDPacketAutoRemove", FlagKey{&AppSettings::recordPdPacketAutoRemove}},
    {"RecordVbusInfoAutoRemove", FlagKey{&AppSettings::recordVbusInfoAutoRemove}},
    {"GraphShowPlots", FlagKey{&AppSettings::graphShowPlots}},
    {"GraphShowPDPackets", FlagKey{&AppSettings::graphShowPdPackets}},
    {"GraphAutoScroll", FlagKey{&AppSettings::graphAutoScroll}},
    {"PDMessageAutoScroll", FlagKey{&AppSettings::pdMessageAutoScroll}},
    {"CtrlViewHeight", IntegerKey{&AppSettings::ctrlViewHeight, NotNegative}},
    {"VbusCurrDirCfgDoNotAskAgain", FlagKey{&AppSettings::vbusCurrDirCfgDoNotAskAgain}},
    {"VbusCurrDirReverse", FlagKey{&AppSettings::vbusCurrDirReverse}},
    {"DecodeRecovery", FlagKey{&AppSettings::decodeRecovery}},
    {"CalVbusVolRatio", CalKey{0}},
    {"CalCC1VolRatio", CalKey{1}},
    {"CalCC2VolRatio", CalKey{2}},
    {"CalVbusCurrRatio", CalKey{3}},
    {"CalCC1CurrRatio", CalKey{4}},
    {"CalCC2CurrRatio", CalKey{5}},
};

constexpr const char* kWindowBlockKey = "PDKovaroAppSettings";
constexpr const char* kGraphFontKey = "GraphFont";

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::array<uint8_t, WindowBlock::kBytes> WindowBlock::ToBytes() const
{
    std::array<uint8_t, kBytes> b{};
    WriteLe32(&b[0], kSignature);
    WriteLe32(&b[4], kVersion);
    WriteLe32(&b[8], uint32_t(windowWidth));
    WriteLe32(&b[12], uint32_t(windowHeight));
    WriteLe32(&b[16], uint32_t(listRowHeight));
    WriteLe32(&b[20], uint32_t(treeColumnWidth));
    WriteLe32(&b[24], listFontPresent ? 1 : 0);
    std::copy(listFont.begin(), listFont.end(), b.begin() + 28);
    return b;
}

std::optional<WindowBlock> WindowBlock::FromBytes(const ByteBlock& bytes)
{
    if (bytes.size() != kBytes || ReadLe32(&bytes[0]) != kSignature || ReadLe32(&bytes[4]) != kVersion)
        return std::nullopt;
    WindowBlock block;
    block.windowWidth = int32_t(ReadLe32(&bytes[8]));
    block.windowHeight = int32_t(ReadLe32(&bytes[12]));
    block.listRowHeight = int32_t(ReadLe32(&bytes[16]));
    block.treeColumnWidth = int32_t(ReadLe32(&bytes[20]));
    block.listFontPresent = ReadLe32(&bytes[24]) == 1;
    std::copy(bytes.begin() + 28, bytes.end(), block.listFont.begin());
    return block;
}

std::optional<FontDescription> WindowBlock::ListFont() const
{
    if (!listFontPresent)
        return std::nullopt;
    return FontDescription::FromBytes(listFont.data(), listFont.size());
}

void WindowBlock::SetListFont(const FontDescription& font)
{
    listFont = font.ToBytes();
    listFontPresent = true;
}

void ApplyDecodeSettings(const AppSettings& settings, CCaptureStore& store)
{
    store.SetRecovery(settings.decodeRecovery);
    store.ApplyLimits(settings.recordMaxPdPacketCount, settings.recordMaxVbusInfoCount, settings.recordPdPacketAutoRemove,
                      settings.recordVbusInfoAutoRemove);
}

bool IsSamplingInterval(int32_t ms)
{
    static constexpr int32_t kIntervals[] = {0, 1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500, 1000};
    return std::find(std::begin(kIntervals), std::end(kIntervals), ms) != std::end(kIntervals);
}

std::string DefaultRecordFolder(const std::string& documentsFolder, const std::string& fallbackRoot)
{
    const std::filesystem::path root(documentsFolder.empty() ? fallbackRoot : documentsFolder);
    return (root / kRecordFolderName).string();
}

bool EnsureFolder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

ColumnInfo ColumnInfoFromBytes(const ByteBlock& bytes, const ColumnInfo& defaults)
{
    ColumnInfo info = defaults;
    int32_t* fields[] = {&info.shown, &info.width, &info.order};
    for (size_t i = 0; i < 3 && (i + 1) * 4 <= bytes.size(); ++i)
        *fields[i] = int32_t(ReadLe32(&bytes[i * 4]));
    if (info.width < 0 || info.width > 10000)
        info.width = defaults.width;
    return info;
}

ByteBlock ColumnInfoToBytes(const ColumnInfo& info)
{
    ByteBlock bytes(12);
    WriteLe32(&bytes[0], uint32_t(info.shown));
    WriteLe32(&bytes[4], uint32_t(info.width));
    WriteLe32(&bytes[8], uint32_t(info.order));
    return bytes;
}

std::string ColumnInfoKey(int columnId)
{
    char key[32];
    std::snprintf(key, sizeof key, "ColumnInfo%d", columnId);
    return key;
}

void SettingsStore::Load(AppSettings& settings, ColumnTable& columns, const ColumnTable& columnDefaults) const
{
    const AppSettings defaults;
    settings.window = defaults.window;
    settings.windowStored = false;
    if (const auto bytes = backend_.ReadBinary(kWindowBlockKey))
        if (const auto block = WindowBlock::FromBytes(*bytes)) {
            settings.window = *block;
            settings.windowStored = true;
        }

    for (const KeySpec& key : kKeys) {
        std::visit(Overloaded{
                       [&](const IntegerKey& k) {
                           const auto v = backend_.ReadInteger(key.name);
                           settings.*k.member = v && k.valid(*v) ? int32_t(*v) : defaults.*k.member;
                       },
                       [&](const FlagKey& k) {
                           const auto v = backend_.ReadInteger(key.name);
                           settings.*k.member = v ? *v != 0 : defaults.*k.member;
                       },
                       [&](const StringKey& k) {
                           const auto v = backend_.ReadString(key.name);
                           settings.*k.member = v && v->size() <= k.maxLength ? *v : defaults.*k.member;
                       },
                       [&](const CalKey& k) {
                           const auto v = backend_.ReadInteger(key.name);
                           settings.calRatios[size_t(k.index)] =
                               v && AnyInt32(*v) ? int32_t(*v) : defaults.calRatios[size_t(k.index)];
                       },
                       // The stored limits are read like any key but never used:
                       // each start begins with the default limits.
                       [&](const LimitKey& k) { settings.*k.member = defaults.*k.member; },
                   },
                   key.kind);
    }
    if (settings.recordFileFolder.empty()) {
        settings.recordFileFolder = defaultRecordFolder_;
        EnsureFolder(defaultRecordFolder_);
    }

    for (int id = 0; id < kColumnCount; ++id) {
        const ColumnInfo& fallback = columnDefaults[size_t(id)];
        const auto bytes = backend_.ReadBinary(ColumnInfoKey(id));
        columns[size_t(id)] = bytes ? ColumnInfoFromBytes(*bytes, fallback) : fallback;
    }

    settings.graphFont = FontDescription::DefaultGraphFont();
    if (const auto bytes = backend_.ReadBinary(kGraphFontKey))
        if (const auto font = FontDescription::FromBytes(bytes->data(), bytes->size()))
            settings.graphFont = *font;
}

void SettingsStore::SaveFlag(const AppSettings& settings, bool AppSettings::*member)
{
    for (const KeySpec& key : kKeys)
        if (const auto* flag = std::get_if<FlagKey>(&key.kind); flag && flag->member == member)
            backend_.WriteInteger(key.name, settings.*member ? 1 : 0);
}

void SettingsStore::Save(const AppSettings& settings, const ColumnTable& columns)
{
    const auto window = settings.window.ToBytes();
    backend_.WriteBinary(kWindowBlockKey, ByteBlock(window.begin(), window.end()));
    for (const KeySpec& key : kKeys) {
        std::visit(Overloaded{
                       [&](const IntegerKey& k) { backend_.WriteInteger(key.name, settings.*k.member); },
                       [&](const FlagKey& k) { backend_.WriteInteger(key.name, settings.*k.member ? 1 : 0); },
                       [&](const StringKey& k) { backend_.WriteString(key.name, settings.*k.member); },
                       [&](const CalKey& k) {
                           backend_.WriteInteger(key.name, settings.calRatios[size_t(k.index)]);
                       },
                       [&](const LimitKey&) {},
                   },
                   key.kind);
    }
    for (int id = 0; id < kColumnCount; ++id)
        backend_.WriteBinary(ColumnInfoKey(id), ColumnInfoToBytes(columns[size_t(id)]));
    const auto font = settings.graphFont.ToBytes();
    backend_.WriteBinary(kGraphFontKey, ByteBlock(font.begin(), font.end()));
    backend_.Flush();
}

}  // namespace kovaro
