#pragma once
// What the graph draws, as calls on a small painter: the Qt widget and the
// command-line plot paint through QPainter, tests record the calls and check
// the geometry without pixels. Rectangles include left/top and exclude
// right/bottom; every coordinate is a pixel of the paint target.
#include <cstdint>
#include <span>
#include <string_view>

#include "graph/drawing_settings.h"

namespace kovaro {

struct PixelPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Overlaps(const PixelRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a text stands relative to its anchor point.
enum class TextAnchor : uint8_t {
    LeftBottom,     // left edge at x, bottom at y
    CentreBottom,   // centred on x, bottom at y
    LeftTop,        // left edge at x, top at y
    LeftBaseline,   // left edge at x, baseline on y
    RightBaseline,  // right edge at x, baseline on y
    RightBottom,    // right edge at x, bottom at y
    RightTop,       // right edge at x, top at y
    CentreTop,      // centred on x, top at y
};

class GraphPainter {
public:
    virtual ~GraphPainter() = default;
    virtual void FillRect(const PixelRect& rect, Colour colour) = 0;
    // Everything after it is clipped to `rect` until the next clip.
    virtual void SetClip(const PixelRect& rect) = 0;
    virtual void Polyline(std::span<const PixelPoint> points, Colour colour, int32_t width) = 0;
    // Outline of the rectangle from (left, top) to (right, bottom).
    virtual void FrameRect(const PixelRect& rect, Colour colour, int32_t width) = 0;
    virtual void Ellipse(const PixelRect& rect, Colour colour, int32_t width) = 0;
    // Opaque text: `background` fills the text's box.
    virtual void Text(PixelPoint anchor, TextAnchor how, std::string_view text, Colour colour, Colour background) = 0;

    void Line(PixelPoint a, PixelPoint b, Colour colour, int32_t width)
    {
        const PixelPoint points[] = {a, b};
        Polyline(points, colour, width);
    }
};

}  // namespace kovaro
