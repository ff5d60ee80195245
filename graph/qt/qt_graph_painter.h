#pragma once
// GraphPainter on a QPainter: the widget's back buffer and the plot command's image.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>

#include "graph/graph_painter.h"

namespace kovaro {

inline QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

class QtGraphPainter : public GraphPainter {
public:
    QtGraphPainter(QPainter& painter, const QFont& font);

    void FillRect(const PixelRect& rect, Colour colour) override;
    void SetClip(const PixelRect& rect) override;
    void Polyline(std::span<const PixelPoint> points, Colour colour, int32_t width) override;
    void FrameRect(const PixelRect& rect, Colour colour, int32_t width) override;
    void Ellipse(const PixelRect& rect, Colour colour, int32_t width) override;
    void Text(PixelPoint anchor, TextAnchor how, std::string_view text, Colour colour, Colour background) override;

private:
    struct PenKey {
        Colour colour;
        int32_t width;
        Qt::PenCapStyle cap;
        friend bool operator==(const PenKey&, const PenKey&) = default;
    };
    // Sets the pen unless it is the one set last.
    void UsePen(Colour colour, int32_t width, Qt::PenCapStyle cap);

    QPainter& painter_;
    QFontMetrics metrics_;
    QVector<QLine> lines_;
    QVector<QRect> rects_;
    std::optional<PenKey> pen_;
};

}  // namespace kovaro
