#include "app/command_table.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "views/log_list_model.h"

namespace kovaro {

namespace {

constexpr CommandSpec kMenu[] = {
    {kCmdFileNew, MenuPopup::File, "&New", "Ctrl+N", false, false},
    {kCmdFileOpen, MenuPopup::File, "&Open...", "Ctrl+O", false, false},
    {kCmdFileSave, MenuPopup::File, "&Save", "Ctrl+S", false, false},
    {kCmdFileSaveAs, MenuPopup::File, "Save &As...", "", false, false},
    {kCmdRecentFile, MenuPopup::File, "Recent File", "", true, false},
    {kCmdFileExport, MenuPopup::File, "&Export...", "", true, false},
    {kCmdFileStitch, MenuPopup::File, "Stitch Record Files", "", false, false},
    {kCmdAppExit, MenuPopup::File, "E&xit", "", true, false},
    {kCmdRecordRun, MenuPopup::Record, "&Run", "Ctrl+R", false, false},
    {kCmdRecordStop, MenuPopup::Record, "&Stop", "Ctrl+P", false, false},
    {kCmdRecordClear, MenuPopup::Record, "&Clear", "Ctrl+D", false, false},
    {kCmdRecordSettings, MenuPopup::Record, "Record Settings", "", true, false},
    {kCmdRecordFileSettings, MenuPopup::Record, "Record File Settings", "", false, false},
    {kCmdVbusCurrentDirection, MenuPopup::Record, "VBUS Current Direction Setting", "", false, false},
    {kCmdCalibration, MenuPopup::Record, "Voltage/Current Calibration Setting", "", false, false},
    {kCmdFind, MenuPopup::PdMessage, "&Find", "Ctrl+F", false, false},
    {kCmdFindPrev, MenuPopup::PdMessage, "Find &Prev", "Shift+F3", false, false},
    {kCmdFindNext, MenuPopup::PdMessage, "Find &Next", "F3", false, false},
    {kCmdMessageAutoScroll, MenuPopup::PdMessage, "&Auto Scroll", "", true, true},
    {kCmdDisplayFilterSettings, MenuPopup::PdMessage, "Display Filter Settings", "", true, false},
    {kCmdDisableDisplayFilters, MenuPopup::PdMessage, "Disable Display Filters", "", false, true},
    {kCmdColumnSettings, MenuPopup::PdMessage, "Column Settings", "", true, false},
    {kCmdMessageFontSettings, MenuPopup::PdMessage, "Font Settings", "", false, false},
    {32900, MenuPopup::CcInjection, "CC1 None", "", false, true},
    {32901, MenuPopup::CcInjection, "CC1 Rp (Default USB Power)", "", false, true},
    {32902, MenuPopup::CcInjection, "CC1 Rp (1.5A @ 5V)", "", false, true},
    {32903, MenuPopup::CcInjection, "CC1 Rp (3.0A @ 5V)", "", false, true},
    {32904, MenuPopup::CcInjection, "CC1 Rd", "", false, true},
    {32905, MenuPopup::CcInjection, "CC1 Ra", "", false, true},
    {32906, MenuPopup::CcInjection, "CC2 None", "", true, true},
    {32907, MenuPopup::CcInjection, "CC2 Rp (Default USB Power)", "", false, true},
    {32908, MenuPopup::CcInjection, "CC2 Rp (1.5A @ 5V)", "", false, true},
    {32909, MenuPopup::CcInjection, "CC2 Rp (3.0A @ 5V)", "", false, true},
    {32910, MenuPopup::CcInjection, "CC2 Rd", "", false, true},
    {32911, MenuPopup::CcInjection, "CC2 Ra", "", false, true},
    {kCmdInstallDriver, MenuPopup::Help, "Install PD Kovaro Driver", "", false, false},
    // The separator stands after the items above it; the menu drops it while none are there.
    {kCmdAbout, MenuPopup::Help, "&About PD Kovaro App...", "", true, false},
};

constexpr const char* kPopupTitles[] = {"&File", "&View", "Record", "PD &Message", "CC Register Injection", "&Help"};

// The terminations of one line's items, in menu order.
constexpr uint8_t kCcTerminations[] = {0, 3, 4, 5, 2, 1};

constexpr int kToolbar[] = {kCmdFileNew, kCmdFileOpen, kCmdFileSaveAs, kCmdFileExport, 0,
                            kCmdRecordRun, kCmdRecordStop, kCmdRecordClear, 0,
                            kCmdFind, kCmdFindPrev, kCmdFindNext, 0,
                            kCmdDisplayFilterSettings, kCmdDisableDisplayFilters, 0,
                            kCmdMessageAutoScroll, 0,
                            kCmdRecordSettings, kCmdRecordFileSettings, 0,
                            kCmdAbout};

struct PromptText {
    int id;
    const char* text;  // prompt, line break, tooltip
};

constexpr PromptText kPrompts[] = {
    {32771, "Start Recording\nStart"},
    {32772, "Stop Recording\nStop"},
    {32800, "Clear Recorded Data\nClear"},
    {32802, "Enable Graph Auto Scroll\nGraph Auto Scroll"},
    {32803, "Record Settings\nRecord Settings"},
    {32805, "Enable PD Messages Auto Scroll\nMessage Auto Scroll"},
    {32807, "Find PD Message\nFind"},
    {32810, "Find Previous PD Message\nFind Prev"},
    {32811, "Find Next PD Message\nFind Next"},
    {32817, "Record File Settings\nRecord File Settings"},
    {32836, "Display Measuring Plots on Graph\nDisplay Plots"},
    {32841, "Display PD Packets on Graph\nDisplay PD"},
    {32850, "Conigure Display Filter Settings\nDisplay Filter Settings"},
    {32858, "Export the record file\nExport"},
    {32864, "Disable Display Filters\nDisable Filters"},
    {32874, "VBUS Current Direction Setting\nSelect VBUS Current Positive Direction"},
    {310, "Enable Graph View\nGraph"},
    {57600, "Create a new document\nNew"},
    {57601, "Open a record file\nOpen"},
    {57603, "Save the active document\nSave"},
    {57604, "Save the record file with a new name\nSave As"},
    // The framework's own prompts.
    {57616, "Open this document\nRecent File"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57664, "Display program information, version number and copyright\nAbout"},
};

}  // namespace

std::span<const CommandSpec> MenuCommands() { return kMenu; }

const char* PopupTitle(MenuPopup popup) { return kPopupTitles[size_t(popup)]; }

std::optional<CcInjection> CcInjectionOf(int id)
{
    if (id < kCmdCcInjectionFirst || id > kCmdCcInjectionLast)
        return std::nullopt;
    const int n = id - kCmdCcInjectionFirst;
    constexpr int kPerLine = int(std::size(kCcTerminations));
    return CcInjection{n / kPerLine, kCcTerminations[n % kPerLine]};
}

const CommandSpec* FindCommand(int id)
{
    const auto it = std::find_if(std::begin(kMenu), std::end(kMenu), [id](const CommandSpec& c) { return c.id == id; });
    return it == std::end(kMenu) ? nullptr : &*it;
}

std::span<const int> ToolbarCommands() { return kToolbar; }

std::optional<CommandPrompt> PromptOf(int id)
{
    for (const PromptText& p : kPrompts) {
        if (p.id != id)
            continue;
        const std::string text = p.text;
        const size_t br = text.find('\n');
        return CommandPrompt{text.substr(0, br), br == std::string::npos ? std::string() : text.substr(br + 1)};
    }
    return std::nullopt;
}

bool CommandEnabled(int id, const FrameState& state)
{
    // The commands that replace, clear or trim the document wait while an
    // export window works on it, as they wait for a recording.
    const bool busy = state.recording || state.exportWindowOpen;
    switch (id) {
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdRecentFile:
        return !busy;
    case kCmdFileSave:
    case kCmdFileSaveAs:
    case kCmdFileExport:
    case kCmdFileStitch:
        return !busy && state.documentHasFile;
    case kCmdRecordRun:
        return state.canRun && !state.exportWindowOpen;
    case kCmdRecordStop:
        return state.canStop;
    case kCmdRecordClear:
        return state.canClear && !state.exportWindowOpen;
    case kCmdRecordSettings:
    case kCmdRecordFileSettings:
    case kCmdCalibration:
        return !busy;
    case kCmdInstallDriver:
        return !state.analyzerOpen;
    default:
        return FindCommand(id) != nullptr;
    }
}

std::string FrameTitle(const std::string& documentPath)
{
    const std::string name =
        documentPath.empty() ? std::string("Untitled") : std::filesystem::path(documentPath).filename().string();
    return name + " - " + std::string(kWindowTitle);
}

std::string SaveQuestion(const std::string& documentPath)
{
    const std::string name =
        documentPath.empty() ? std::string("Untitled") : std::filesystem::path(documentPath).filename().string();
    return "Save changes to " + name + "?";
}

}  // namespace kovaro
