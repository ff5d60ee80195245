// The envelope must give the pixels of the sample-by-sample walk: the same
// captures drawn both ways at pen width 1 are compared pixel by pixel.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <random>

#include "graph/qt/graph_image.h"
#include "graph/qt/qt_graph_painter.h"
#include "tests/graph/recording_painter.h"
#include "tests/graph/sample_store.h"
#include "tests/gui/gui_fixture.h"

namespace kovaro::testing {
namespace {

class GraphPixelsTest : public SampleStoreTest {
protected:
    void SetUp() override
    {
        SampleStoreTest::SetUp();
        EnsureApp();
    }

    // Noisy supply lines with bursts, `stepUs` apart.
    void LoadNoise(size_t count, uint32_t stepUs, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::vector<TestSample> samples;
        uint16_t vbus = 5000;
        for (size_t i = 0; i < count; ++i) {
            vbus = uint16_t(std::clamp<int>(vbus + int(random() % 401) - 200, 0, 21000));
            const int16_t current = int16_t(int(random() % 6000) - 1500);
            samples.push_back({uint32_t(i * stepUs), vbus, current, uint16_t(random() % 2500), uint16_t(random() % 800)});
        }
        Load(samples);
    }

    QImage Draw(CurveMethod method, float timeScale, int64_t centre)
    {
        GraphModel model;
        model.SetWindowSize(1000, 700);
        model.Layout();
        model.Attach(&store_, false);
        model.State().showCc1Curr = model.State().showCc2Curr = true;
        model.Settings().widths.fill(1);
        if (timeScale > 0) {
            model.State().timeScale = timeScale;
            model.CentreOn(centre);
        }
        model.SetCurveMethod(method);
        QImage image(1000, 700, QImage::Format_RGB32);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        PaintGraphImage(model, image, font, nullptr);
        return image;
    }

    void ExpectSamePixels(float timeScale, int64_t centre, const char* what)
    {
        const QImage walk = Draw(CurveMethod::Walk, timeScale, centre);
        const QImage envelope = Draw(CurveMethod::Envelope, timeScale, centre);
        int differing = 0;
        for (int y = 0; y < walk.height(); ++y)
            for (int x = 0; x < walk.width(); ++x)
                if (walk.pixel(x, y) != envelope.pixel(x, y) && differing++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs " << std::hex << walk.pixel(x, y) << " " << envelope.pixel(x, y);
        EXPECT_EQ(differing, 0) << what;
    }
};

TEST_F(GraphPixelsTest, EnvelopeDrawsThePixelsOfTheWalk)
{
    LoadNoise(60000, 10, 1);
    ExpectSamePixels(0, 0, "zoomed out to the whole capture");
    // Columns of about 7.3 samples: boundaries fall inside the 16-sample buckets.
    ExpectSamePixels(1.0f / 73.0f, 300000, "columns inside buckets");
    ExpectSamePixels(1.0f / 1000.0f, 250000, "wide columns");
    ExpectSamePixels(1.0f, 300005, "zoomed in to single samples");
}

TEST_F(GraphPixelsTest, SamplesCloserThanTheClockStillMatch)
{
    LoadNoise(40000, 1, 7);
    ExpectSamePixels(0, 0, "one microsecond apart");
    ExpectSamePixels(1.0f / 37.0f, 20000, "37 samples a column");
}

// A charger at 9 V and 3 A, as in a simple contract: the topmost voltage
// label stands just under the plot's top edge.
TEST_F(GraphPixelsTest, ValueLabelsAreWholeOrAbsent)
{
    Load({{0, 9000, 3000, 1650}, {500000, 9000, 3000, 1650}, {1000000, 9000, 3000, 1650}});
    GraphModel model;
    model.SetWindowSize(1000, 400);
    model.Layout();
    model.Attach(&store_, false);
    RecordingPainter recorded;
    model.Paint(recorded, nullptr);
    const GraphGeometry& g = model.Geometry();
    const DrawingSettings& settings = model.Settings();

    // Labels of lines outside their area are left out, not shown in part.
    const struct {
        Colour colour;
        int32_t top, bottom;
        const char* what;
    } axes[] = {{settings.Of(GraphColour::VolAxis), g.voltTop, g.voltBottom, "voltage"},
                {settings.Of(GraphColour::CurrAxis), g.currTop, g.currBottom, "current"},
                {settings.Of(GraphColour::VBusWatt), g.wattTop, g.wattBottom, "wattage"}};
    const PaintCall* topVoltLabel = nullptr;
    for (const auto& axis : axes) {
        int labels = 0;
        for (const PaintCall* text : recorded.Of(PaintCall::Text)) {
            if (text->colour != axis.colour || text->how == TextAnchor::LeftBottom)  // not a vRd band label
                continue;
            ++labels;
            EXPECT_GE(text->anchor.y, axis.top) << axis.what << " " << text->text;
            EXPECT_LT(text->anchor.y, axis.bottom) << axis.what << " " << text->text;
            if (&axis == &axes[0] && (!topVoltLabel || text->anchor.y < topVoltLabel->anchor.y))
                topVoltLabel = text;
        }
        EXPECT_GE(labels, 2) << axis.what;
    }

    // The topmost voltage label is drawn whole, above the area's top edge too.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const int ascent = QFontMetrics(font).ascent();
    ASSERT_NE(topVoltLabel, nullptr);
    ASSERT_LT(topVoltLabel->anchor.y - g.voltTop, ascent) << "the case needs a label that reaches above the area";
    QImage image(1000, 400, QImage::Format_RGB32);
    PaintGraphImage(model, image, font, nullptr);
    const QRgb surround = image.pixel(g.plotLeft - 1, g.plotTop - 1);
    int inked = 0;
    for (int y = topVoltLabel->anchor.y - ascent; y < g.voltTop; ++y)
        for (int x = g.plotLeft - GraphGeometry::kPaintSideExtra; x < g.plotLeft; ++x)
            inked += image.pixel(x, y) != surround;
    EXPECT_GT(inked, 10) << topVoltLabel->text << " is cut at the area's top";
}

// The painter fills a column's vertical segments as one span; a thin curve
// must keep the pixels of its segments stroked one by one.
TEST(GraphPainterPixels, ColumnSpansKeepTheSegmentPixels)
{
    EnsureApp();
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        std::vector<PixelPoint> points;
        int32_t x = int32_t(random() % 20);
        while (x < 300) {
            // Runs of one to five points per column, sometimes a jump of several columns.
            for (uint32_t k = 0, n = 1 + random() % 5; k < n; ++k)
                points.push_back({x, int32_t(random() % 200)});
            x += 1 + int32_t(random() % 3 == 0 ? random() % 20 : 0);
        }
        if (round == 0)
            points.resize(1);  // a lone point
        QImage spans(320, 220, QImage::Format_RGB32), segments(320, 220, QImage::Format_RGB32);
        spans.fill(Qt::black);
        segments.fill(Qt::black);
        {
            QPainter painter(&spans);
            QtGraphPainter graphPainter(painter, QFont());
            graphPainter.Polyline(points, RgbColour(255, 0, 0), 1);
        }
        {
            QPainter painter(&segments);
            QPen pen(QColor(255, 0, 0), 1);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            for (size_t i = 0; i < std::max<size_t>(points.size(), 2) - 1; ++i) {
                const PixelPoint& a = points[i];
                const PixelPoint& b = points[std::min(i + 1, points.size() - 1)];
                painter.drawLine(a.x, a.y, b.x, b.y);
            }
        }
        int differing = 0;
        for (int py = 0; py < spans.height(); ++py)
            for (int px = 0; px < spans.width(); ++px)
                if (spans.pixel(px, py) != segments.pixel(px, py) && differing++ < 3)
                    ADD_FAILURE() << "round " << round << ": pixel " << px << "," << py << " differs";
        EXPECT_EQ(differing, 0) << "round " << round;
    }
}

}  // namespace
}  // namespace kovaro::testing
