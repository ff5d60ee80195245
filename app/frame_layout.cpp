#include "app/frame_layout.h"

#include <algorithm>

namespace kovaro {

FrameLayout LayoutFromWindowBlock(const WindowBlock& block)
{
    FrameLayout layout;
    layout.windowWidth = std::clamp(block.windowWidth, FrameLayout::kMinWindowWidth, FrameLayout::kMaxWindowSize);
    layout.windowHeight = std::clamp(block.windowHeight, FrameLayout::kMinWindowHeight, FrameLayout::kMaxWindowSize);
    layout.listRowHeight =
        std::clamp(block.listRowHeight, FrameLayout::kMinListRowHeight, FrameLayout::kMaxWindowSize);
    layout.treeColumnWidth = std::clamp(block.treeColumnWidth, 0, FrameLayout::kMaxWindowSize);
    return layout;
}

void StoreLayout(WindowBlock& block, const FrameLayout& layout)
{
    block.windowWidth = layout.windowWidth;
    block.windowHeight = layout.windowHeight;
    block.listRowHeight = layout.listRowHeight;
    block.treeColumnWidth = layout.treeColumnWidth;
}

int GraphPaneHeight(int windowHeight, int available, int rowsIdeal, int rowsLeast)
{
    const int half = windowHeight / 2;
    return std::max({available - rowsIdeal, std::min(available - rowsLeast, half), windowHeight / 3});
}

}  // namespace kovaro
