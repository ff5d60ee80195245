#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

QtGraphPainter::QtGraphPainter(QPainter& painter, const QFont& font) : painter_(painter), metrics_(font)
{
    painter_.setFont(font);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

QPen QtGraphPainter::PenOf(Colour colour, int32_t width) const
{
    QPen pen(ToQColor(colour), std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void QtGraphPainter::FillRect(const PixelRect& rect, Colour colour)
{
    if (!rect.Empty())
        painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(colour));
}

void QtGraphPainter::SetClip(const PixelRect& rect)
{
    painter_.setClipRect(QRect(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0)));
}

void QtGraphPainter::Polyline(std::span<const PixelPoint> points, Colour colour, int32_t width)
{
    if (points.empty())
        return;
    // Separate lines, each with both end pixels: a curve's pixels are then
    // those of its segments whatever order the points of a column come in,
    // and a wide pen strokes short segments instead of one long path that
    // folds over itself in every column.
    lines_.resize(qsizetype(std::max<size_t>(points.size(), 2) - 1));
    for (size_t i = 0; i + 1 < std::max<size_t>(points.size(), 2); ++i) {
        const PixelPoint& a = points[i];
        const PixelPoint& b = points[std::min(i + 1, points.size() - 1)];
        lines_[qsizetype(i)] = QLine(a.x, a.y, b.x, b.y);
    }
    // Square ends: cheap to stroke, and the joints of a wide curve stay closed.
    QPen pen = PenOf(colour, width);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    painter_.drawLines(lines_.constData(), int(lines_.size()));
}

void QtGraphPainter::FrameRect(const PixelRect& rect, Colour colour, int32_t width)
{
    painter_.setPen(PenOf(colour, width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void QtGraphPainter::Ellipse(const PixelRect& rect, Colour colour, int32_t width)
{
    painter_.setPen(PenOf(colour, width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void QtGraphPainter::Text(PixelPoint anchor, TextAnchor how, std::string_view text, Colour colour, Colour background)
{
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const int w = metrics_.horizontalAdvance(s);
    const int h = metrics_.height();
    int left = anchor.x, top = anchor.y;
    switch (how) {
    case TextAnchor::LeftBottom: top = anchor.y - h; break;
    case TextAnchor::CentreBottom: left = anchor.x - w / 2; top = anchor.y - h; break;
    case TextAnchor::LeftTop: break;
    case TextAnchor::LeftBaseline: top = anchor.y - metrics_.ascent(); break;
    case TextAnchor::RightBaseline: left = anchor.x - w; top = anchor.y - metrics_.ascent(); break;
    case TextAnchor::RightBottom: left = anchor.x - w; top = anchor.y - h; break;
    case TextAnchor::RightTop: left = anchor.x - w; break;
    case TextAnchor::CentreTop: left = anchor.x - w / 2; break;
    }
    const QRect box(left, top, w, h);
    painter_.fillRect(box, ToQColor(background));
    painter_.setPen(ToQColor(colour));
    painter_.drawText(QPoint(left, top + metrics_.ascent()), s);
}

}  // namespace kovaro
