#pragma once
// The crosshair cursor: the mouse position, the time under it and the
// voltage, current and power of the height it points at.
#include <cstdint>
#include <string>

#include "graph/graph_model.h"

namespace kovaro {

struct GraphCursor {
    bool enabled = false;
    int32_t mouseX = 0, mouseY = 0;
    bool mouseOutside = false;
    int64_t cursorTime = 0;
    std::string timeText, voltText, currText, wattText;

    // Every mouse move: inside the plot the time under the mouse is taken.
    void Move(const GraphModel& model, int32_t x, int32_t y);
    // Before each paint: the texts of the last position.
    void RefreshTexts(const GraphModel& model);
};

// The crosshair and its texts, while the mouse is over the plot; the time
// text only while no marker is hot.
void PaintCursor(GraphPainter& painter, const GraphModel& model, const GraphCursor& cursor, bool markerHot);

}  // namespace kovaro
