#include "graph/qt/graph_image.h"

#include <QPainter>

#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

void PaintGraphImage(GraphModel& model, QImage& image, const QFont& font, const CCCPacket* selected)
{
    image.fill(ToQColor(model.Settings().Of(GraphColour::Graph)));
    model.SetWindowSize(image.width(), image.height());
    QPainter painter(&image);
    QtGraphPainter graphPainter(painter, font);
    model.Paint(graphPainter, selected);
}

}  // namespace kovaro
