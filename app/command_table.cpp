#include "app/command_table.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace kovaro {

namespace {

constexpr CommandSpec kMenu[] = {
    {kCmdFileNew, MenuPopup::File, "&New", "Ctrl+N", false, false},
    {kCmdFileOpen, MenuPopup::File, "&Open...", "Ctrl+O", false, false},
    {kCmdFileSave, MenuPopup::File, "&Save", "Ctrl+S", false, false},
    {kCmdFileSaveAs, MenuPopup::File, "Save &As...", "", false, false},
    {kCmdRecentFile, MenuPopup::File, "Recent File", "", true, false},
    {kCmdAppExit, MenuPopup::File, "E&xit", "", true, false},
    {kCmdMessageAutoScroll, MenuPopup::PdMessage, "&Auto Scroll", "", false, true},
    {kCmdMessageFontSettings, MenuPopup::PdMessage, "Font Settings", "", true, false},
    {kCmdInstallDriver, MenuPopup::Help, "Install PD Kovaro Driver", "", false, false},
};

constexpr int kToolbar[] = {kCmdFileNew, kCmdFileOpen, kCmdFileSaveAs, 0, kCmdMessageAutoScroll};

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
};

}  // namespace

std::span<const CommandSpec> MenuCommands() { return kMenu; }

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
    switch (id) {
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdRecentFile:
        return !state.recording;
    case kCmdFileSave:
    case kCmdFileSaveAs:
        return !state.recording && state.documentHasFile;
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
