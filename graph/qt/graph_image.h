#pragma once
// The graph painted into an image: the widget's back buffer and the
// command-line plot share it, so both show the same pixels.
#include <QFont>
#include <QImage>

#include "graph/graph_model.h"

namespace kovaro {

// Paints the model into `image` with `font`; the model takes the image's size.
void PaintGraphImage(GraphModel& model, QImage& image, const QFont& font, const CCCPacket* selected);

}  // namespace kovaro
