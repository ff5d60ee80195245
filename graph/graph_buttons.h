#pragma once
// The image buttons around the plot: where each stands in both sizes, when
// it is shown and which picture it shows.
#include <span>
#include <string>
#include <vector>

#include "graph/graph_model.h"
#include "graph/graph_navigation.h"

namespace kovaro {

struct GraphButtonSpec {
    int command;
    const char* caption;  // what the button says without its picture
};
// Every button, in the order the layout table lists them.
std::span<const GraphButtonSpec> GraphButtons();

struct ButtonPlace {
    int command;
    PixelRect rect;
};
struct ButtonLayout {
    // Below a plot of 300 pixels the side buttons shrink and take the small pictures.
    bool smallButtons = false;
    int32_t sideHeight = 0;
    std::vector<ButtonPlace> places;
};
ButtonLayout LayOutButtons(const GraphGeometry& g);

bool ButtonVisible(int command, const GraphViewState& state, const DrawingSettings& settings);

// The picture's name (a file of the graph's artwork without its extension).
std::string ButtonImage(int command, const GraphViewState& state, bool smallButtons);

}  // namespace kovaro
