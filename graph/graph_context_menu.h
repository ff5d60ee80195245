#pragma once
// The graph's context menu as data: its items in order, with the origin
// submenu and the separators.
#include <span>

namespace kovaro {

enum GraphContextCommand : int {
    kCmdGraphSetMarkerO = 32828,
    kCmdGraphSetMarkerX = 32829,
    kCmdGraphOriginAbsolute = 32784,
    kCmdGraphOriginCurrentPosition = 32834,
    kCmdGraphEnableVoltage = 32883,
    kCmdGraphEnableCurrent = 32884,
    kCmdGraphEnableWattage = 32885,
    kCmdGraphFitAll = 32887,
    kCmdGraphEnableCursor = 32879,
};

struct GraphMenuEntry {
    enum Kind { Item, Separator, SubmenuBegin, SubmenuEnd } kind;
    int command;
    const char* label;
    bool checkable;
};

// Menu 347, popup "Graph".
std::span<const GraphMenuEntry> GraphContextMenu();

}  // namespace kovaro
