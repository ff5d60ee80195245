#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

QtGraphPainter::QtGraphPainter(QPainter& painter, const QFont& font) : painter_(painter), metrics_(font)
{
    painter_.setFont(font);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QtGraphPainter::UsePen(Colour colour, int32_t width, Qt::PenCapStyle cap)
{
    // The grids set the same pen for hundreds of lines in a row; making and
    // setting a pen costs more than stroking a short line.
    const PenKey key{colour, std::max(width, 1), cap};
    if (pen_ && *pen_ == key)
        return;
    QPen pen(ToQColor(colour), key.width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    pen_ = key;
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
    // A zoomed-out curve goes up and down its pixel column two or three
    // times; those vertical segments cover one span of the column, filled
    // as one rectangle instead of stroked segment by segment. Whatever order
    // a column's points come in, its span is the same, so the pixels stay
    // those of the separate segments. The steps between columns are
    // stroked as lines, each with both end pixels.
    const int32_t w = std::max(width, 1);
    rects_.clear();
    lines_.clear();
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        int32_t low = points[i].y, high = points[i].y;
        while (j + 1 < points.size() && points[j + 1].x == points[i].x) {
            ++j;
            low = std::min(low, points[j].y);
            high = std::max(high, points[j].y);
        }
        // A lone point is a square of the pen's width, as a segment of no length.
        if (j > i || points.size() == 1)
            rects_.append(QRect(points[i].x - w / 2, low - w / 2, w, high - low + w));
        if (j + 1 < points.size()) {
            const PixelPoint& a = points[j];
            const PixelPoint& b = points[j + 1];
            if (w > 1 && (b.x - a.x == 1 || a.x - b.x == 1)) {
                // A wide step to the next column: its upper half in one
                // column, its lower half in the other, as a stroke has it.
                const int32_t mid = a.y + (b.y - a.y) / 2;
                rects_.append(QRect(a.x - w / 2, std::min(a.y, mid) - w / 2, w, std::abs(mid - a.y) + w));
                rects_.append(QRect(b.x - w / 2, std::min(b.y, mid) - w / 2, w, std::abs(b.y - mid) + w));
            } else {
                lines_.append(QLine(a.x, a.y, b.x, b.y));
            }
        }
        i = j + 1;
    }
    const QColor c = ToQColor(colour);
    if (!rects_.isEmpty()) {
        painter_.setPen(Qt::NoPen);
        pen_.reset();
        painter_.setBrush(c);
        painter_.drawRects(rects_.constData(), int(rects_.size()));
        painter_.setBrush(Qt::NoBrush);
    }
    if (!lines_.isEmpty()) {
        // Square ends: cheap to stroke, and the joints of a wide curve stay closed.
        UsePen(colour, width, Qt::SquareCap);
        painter_.drawLines(lines_.constData(), int(lines_.size()));
    }
}

void QtGraphPainter::FrameRect(const PixelRect& rect, Colour colour, int32_t width)
{
    UsePen(colour, width, Qt::RoundCap);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void QtGraphPainter::Ellipse(const PixelRect& rect, Colour colour, int32_t width)
{
    UsePen(colour, width, Qt::RoundCap);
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
    UsePen(colour, 1, Qt::SquareCap);
    painter_.drawText(QPoint(left, top + metrics_.ascent()), s);
}

}  // namespace kovaro
