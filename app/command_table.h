#pragma once
// The frame's commands as data: ids, menu labels, shortcuts, status-bar
// prompts and tooltips, and when each is enabled. The Qt frame builds its
// menus and toolbar from this table; a command whose feature is not built is
// not in it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kovaro {

enum FrameCommand : int {
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdRecentFile = 57616,
    kCmdFileExport = 32858,
    kCmdFileStitch = 32876,
    kCmdAppExit = 57665,
    kCmdMessageAutoScroll = 32805,
    kCmdMessageFontSettings = 32869,
    kCmdFind = 32807,
    kCmdFindPrev = 32810,
    kCmdFindNext = 32811,
    kCmdDisplayFilterSettings = 32850,
    kCmdDisableDisplayFilters = 32864,
    // Column Settings (32843) is also on the message list's context menu: kCmdColumnSettings.
    kCmdRecordRun = 32771,
    kCmdRecordStop = 32772,
    kCmdRecordClear = 32800,
    kCmdRecordSettings = 32803,
    kCmdRecordFileSettings = 32817,
    kCmdVbusCurrentDirection = 32874,
    kCmdCalibration = 32919,
    // Twelve in a row: CC1 None .. CC1 Ra, then CC2 None .. CC2 Ra.
    kCmdCcInjectionFirst = 32900,
    kCmdCcInjectionLast = 32911,
    kCmdAbout = 57664,
    // No menu item: the About box sends it.
    kCmdEnterUpdateMode = 32848,
    kCmdInstallDriver = 32867,
};

// In menu-bar order.
enum class MenuPopup : uint8_t { File, View, Record, PdMessage, CcInjection, Help };
const char* PopupTitle(MenuPopup popup);

struct CommandSpec {
    int id;
    MenuPopup popup;
    const char* label;     // menu label, "&" before the mnemonic
    const char* shortcut;  // shown after a tab and bound as the key; empty when none
    bool separatorBefore;
    bool checkable;
};

// The menu items in menu order, popup by popup.
std::span<const CommandSpec> MenuCommands();
const CommandSpec* FindCommand(int id);

// The "Standard" toolbar in order; 0 stands for a separator.
std::span<const int> ToolbarCommands();

// The status-bar prompt and the tooltip of a command.
struct CommandPrompt {
    std::string prompt;
    std::string tooltip;
};
std::optional<CommandPrompt> PromptOf(int id);

// What decides whether a command can run.
struct FrameState {
    bool recording = false;  // the analyzer is open and a recording runs
    bool documentHasFile = false;
    bool canRun = false;    // the analyzer is open and no recording runs
    bool canStop = false;   // the analyzer is open and a recording runs
    bool canClear = false;  // the document holds at least one sample
    bool analyzerOpen = false;
    // An export window reads the capture: nothing may replace or trim it meanwhile.
    bool exportWindowOpen = false;
};
bool CommandEnabled(int id, const FrameState& state);

inline constexpr std::string_view kAppTitle = "PD Kovaro";
inline constexpr std::string_view kWindowTitle = "PD Kovaro App";
inline constexpr std::string_view kReadyText = "Ready";
inline constexpr std::string_view kFileFilter = "PD Kovaro Files (*.kvr)";
inline constexpr std::string_view kFileExtension = ".kvr";
inline constexpr std::string_view kWindowClassName = "QTX5R8App";
inline constexpr int kRecentFileCount = 4;

// "<name> - PD Kovaro App", the file's name without its folder, "Untitled"
// for a document without one.
std::string FrameTitle(const std::string& documentPath);

// The CC Register Injection item `id`: its line and the termination it sets.
struct CcInjection {
    int line;
    uint8_t termination;
};
std::optional<CcInjection> CcInjectionOf(int id);

// The framework's question before a modified document is closed.
std::string SaveQuestion(const std::string& documentPath);

}  // namespace kovaro
