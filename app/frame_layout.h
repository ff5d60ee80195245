#pragma once
// The main window's geometry from the window block, and back. Stored sizes
// are kept within what a screen can show, so that a damaged block never
// opens an invisible or gigantic window.
#include "app/settings_store.h"

namespace kovaro {

struct FrameLayout {
    static constexpr int kMinWindowWidth = 200;
    static constexpr int kMinWindowHeight = 150;
    static constexpr int kMaxWindowSize = 16384;
    static constexpr int kMinListRowHeight = 100;
    static constexpr int kDetailRowIdealHeight = 100;
    static constexpr int kDetailRowMinHeight = 50;

    int windowWidth;
    int windowHeight;
    int listRowHeight;
    int treeColumnWidth;
};

FrameLayout LayoutFromWindowBlock(const WindowBlock& block);
// The frame's sizes at destruction go back into the block; the font stays.
void StoreLayout(WindowBlock& block, const FrameLayout& layout);

// The Graph pane's height below the splitter rows. `available` is the
// window's height without its menu, tool and status bars; `rowsIdeal` and
// `rowsLeast` are the rows' height with the detail row at its ideal and at
// its minimum height. The pane takes what the rows leave at their ideal;
// when that is less than half the window, the detail row gives way towards
// its minimum. Never less than a third of the window.
int GraphPaneHeight(int windowHeight, int available, int rowsIdeal, int rowsLeast);

}  // namespace kovaro
