#pragma once
// A painter that keeps every call, so that tests check geometry, not pixels.
#include <string>
#include <vector>

#include "graph/graph_painter.h"

namespace kovaro::testing {

struct PaintCall {
    enum Kind { Fill, Clip, Polyline, Frame, Ellipse, Text } kind;
    PixelRect rect{};
    std::vector<PixelPoint> points;
    PixelPoint anchor{};
    TextAnchor how{};
    std::string text;
    Colour colour = 0, background = 0;
    int32_t width = 0;
};

class RecordingPainter : public GraphPainter {
public:
    void FillRect(const PixelRect& rect, Colour colour) override
    {
        calls.push_back({PaintCall::Fill, rect, {}, {}, {}, {}, colour, 0, 0});
    }
    void SetClip(const PixelRect& rect) override { calls.push_back({PaintCall::Clip, rect, {}, {}, {}, {}, 0, 0, 0}); }
    void Polyline(std::span<const PixelPoint> points, Colour colour, int32_t width) override
    {
        calls.push_back({PaintCall::Polyline, {}, {points.begin(), points.end()}, {}, {}, {}, colour, 0, width});
    }
    void FrameRect(const PixelRect& rect, Colour colour, int32_t width) override
    {
        calls.push_back({PaintCall::Frame, rect, {}, {}, {}, {}, colour, 0, width});
    }
    void Ellipse(const PixelRect& rect, Colour colour, int32_t width) override
    {
        calls.push_back({PaintCall::Ellipse, rect, {}, {}, {}, {}, colour, 0, width});
    }
    void Text(PixelPoint anchor, TextAnchor how, std::string_view text, Colour colour, Colour background) override
    {
        calls.push_back({PaintCall::Text, {}, {}, anchor, how, std::string(text), colour, background, 0});
    }

    std::vector<const PaintCall*> Of(PaintCall::Kind kind) const
    {
        std::vector<const PaintCall*> out;
        for (const PaintCall& c : calls)
            if (c.kind == kind)
                out.push_back(&c);
        return out;
    }
    const PaintCall* TextCall(const std::string& text) const
    {
        for (const PaintCall& c : calls)
            if (c.kind == PaintCall::Text && c.text == text)
                return &c;
        return nullptr;
    }
    std::vector<const PaintCall*> PolylinesIn(Colour colour) const
    {
        std::vector<const PaintCall*> out;
        for (const PaintCall& c : calls)
            if (c.kind == PaintCall::Polyline && c.colour == colour)
                out.push_back(&c);
        return out;
    }

    std::vector<PaintCall> calls;
};

}  // namespace kovaro::testing
