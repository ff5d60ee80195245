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

}  // namespace kovaro
