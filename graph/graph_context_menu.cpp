/*
 * Keeps the popup's entries in one constant table, in display order, and hands out a view of it.
 * GraphController decides which of these commands can run, which are ticked and what each does, so
 * a new item needs its cases there too.
 */
#include "graph/graph_context_menu.h"

namespace kovaro {

namespace {

// Each SubmenuBegin needs its SubmenuEnd. The last field marks the toggles, and for these
// GraphController::CommandChecked reports the state.
constexpr GraphMenuEntry kMenu[] = {
    {GraphMenuEntry::Item, kCmdGraphSetMarkerO, "Set Marker O", false},
    {GraphMenuEntry::Item, kCmdGraphSetMarkerX, "Set Marker X", false},
    {GraphMenuEntry::Separator, 0, "", false},
    {GraphMenuEntry::SubmenuBegin, 0, "Set Time Stamp Origin", false},
    {GraphMenuEntry::Item, kCmdGraphOriginAbsolute, "Absolute", false},
    {GraphMenuEntry::Item, kCmdGraphOriginCurrentPosition, "Current Position", false},
    {GraphMenuEntry::SubmenuEnd, 0, "", false},
    {GraphMenuEntry::Separator, 0, "", false},
    {GraphMenuEntry::Item, kCmdGraphEnableVoltage, "Enable Voltage Graph (with Fitting)", true},
    {GraphMenuEntry::Item, kCmdGraphEnableCurrent, "Enable Current Graph  (with Fitting)", true},
    {GraphMenuEntry::Item, kCmdGraphEnableWattage, "Enable Wattage Graph (with Fitting)", true},
    {GraphMenuEntry::Item, kCmdGraphFitAll, "Fit All Graphs", false},
    {GraphMenuEntry::Separator, 0, "", false},
    {GraphMenuEntry::Item, kCmdGraphEnableCursor, "Enable Cursor", true},
};

}  // namespace

std::span<const GraphMenuEntry> GraphContextMenu() { return kMenu; }

}  // namespace kovaro
