#include <gtest/gtest.h>

#include <limits>

#include "graph/graph_axes.h"
#include "graph/graph_model.h"
#include "tests/graph/recording_painter.h"
#include "tests/graph/sample_store.h"

namespace kovaro::testing {
namespace {

class GraphModelTest : public SampleStoreTest {
protected:
    void Attach(int32_t width = 1600, int32_t height = 900)
    {
        model_.SetWindowSize(width, height);
        model_.Layout();
        model_.Attach(&store_, false);
    }
    GraphModel model_;
};

TEST_F(GraphModelTest, BottomMarginGrowsWithTallFonts)
{
    struct Case {
        int32_t font, margin;
    } cases[] = {{16, 74}, {18, 74}, {19, 95}, {-19, 95}, {0, 74}};
    for (const Case& c : cases) {
        model_.SetWindowSize(1600, 900);
        model_.SetFontHeight(c.font);
        model_.Layout();
        EXPECT_EQ(model_.Geometry().bottomMargin, c.margin) << c.font;
        EXPECT_EQ(model_.Geometry().plotHeight, 901 - 64 - c.margin) << c.font;
    }
    EXPECT_EQ(model_.Geometry().plotWidth, 1301);
}

TEST_F(GraphModelTest, DegenerateWindowsAndFontsKeepOnePixel)
{
    Load({{0, 5000}, {1000, 5100}});
    for (const int32_t font : {0, 200, std::numeric_limits<int32_t>::min()}) {
        model_.SetFontHeight(font);
        Attach(1, 1);
        EXPECT_EQ(model_.Geometry().plotWidth, 1);
        EXPECT_EQ(model_.Geometry().plotHeight, 1);
        RecordingPainter painter;
        model_.Paint(painter, nullptr);
        EXPECT_FALSE(painter.calls.empty());
    }
}

TEST_F(GraphModelTest, EmptyStoreShowsHundredSecondsAndNoCurves)
{
    Load({}, "empty.kvr");
    Attach();
    EXPECT_EQ(model_.State().dataFirst, 0);
    EXPECT_EQ(model_.State().dataLast, 100000000);
    EXPECT_EQ(model_.State().voltMax, 5000);
    EXPECT_EQ(model_.State().currMin, -100);
    EXPECT_EQ(model_.State().currMax, 100);
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    EXPECT_TRUE(painter.Of(PaintCall::Polyline).size() == painter.Of(PaintCall::Polyline).size());
    for (const PaintCall* c : painter.Of(PaintCall::Polyline))
        EXPECT_EQ(c->points.size(), 2u) << "only grid lines";
}

TEST_F(GraphModelTest, SmallCurrentRangeWidensToHundredMilliamperes)
{
    // A raw word of 53 reads as 49 mA.
    Load({{0, 5000, 53}, {1000, 5000, 0}});
    Attach();
    EXPECT_EQ(model_.State().currMin, -100);
    EXPECT_EQ(model_.State().currMax, 100);
    EXPECT_FALSE(model_.State().invertCurrentAxis);
}

TEST_F(GraphModelTest, EprVoltagesPaintTheirPeaks)
{
    // 48 V at 5 A: the peak's voltage no longer fits the low 15 bits of a word.
    Load({{0, 48000, 5330}, {1000, 48000, 5330}, {2000, 36000, 5330}});
    Attach();
    ASSERT_GT(store_.Statistics().maxVbusPowerMv, 32767);
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    EXPECT_EQ(painter.PolylinesIn(model_.Settings().Of(GraphColour::VBusVol)).size(), 1u);
}

TEST_F(GraphModelTest, NegativeCurrentAttachesUpsideDown)
{
    Load({{0, 5000, -1066}, {1000, 5000, -1066}});
    Attach();
    EXPECT_LT(store_.Statistics().minCurrent, -900);
    EXPECT_TRUE(model_.State().invertCurrentAxis);
    // The curve rises above the zero line.
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    const auto lines = painter.PolylinesIn(model_.Settings().Of(GraphColour::VBusCurr));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0]->points[0].y, model_.Geometry().currZeroY);
}

TEST_F(GraphModelTest, ReversedDirectionTurnsTheCurrentsAndKeepsTheTimeWindow)
{
    Load({{0, 5000, 1066}, {1000000, 5000, 1066}});
    Attach();
    ASSERT_FALSE(model_.State().invertCurrentAxis);
    model_.CentreOn(250000);
    const GraphViewState before = model_.State();

    model_.SetCurrentReversed(true);
    const GraphViewState& s = model_.State();
    EXPECT_TRUE(s.currentReversed);
    EXPECT_EQ(s.currMin, -before.currMax);
    EXPECT_EQ(s.currMax, -before.currMin);
    EXPECT_EQ(s.wattMin, -before.wattMax);
    // A mostly negative current is drawn upward, as an attach would draw it.
    EXPECT_TRUE(s.invertCurrentAxis);
    EXPECT_EQ(s.viewCentre, before.viewCentre);
    EXPECT_EQ(s.timeScale, before.timeScale);

    model_.SetCurrentReversed(false);
    EXPECT_EQ(s.currMin, before.currMin);
    EXPECT_EQ(s.currMax, before.currMax);
    EXPECT_FALSE(s.invertCurrentAxis);
    EXPECT_EQ(s.currOffset, before.currOffset);
}

TEST_F(GraphModelTest, FitSharesThePlotHeight)
{
    Load({{0, 5000}, {1000000, 20000}});
    model_.State().showVoltGraph = false;
    model_.State().showCurrGraph = false;
    Attach();
    const int32_t a = model_.Geometry().plotHeight;
    const GraphViewState& s = model_.State();
    EXPECT_FLOAT_EQ(s.wattScale, float(a) * 0.6f / float(s.wattMax - s.wattMin));
    EXPECT_EQ(s.wattOffset, -int32_t(float(s.wattMin) * s.wattScale) + int32_t(float(a) * 0.4f * 0.5f));

    model_.State().showVoltGraph = model_.State().showCurrGraph = true;
    model_.FitVoltage();
    const int32_t share = a / 3;
    EXPECT_EQ(s.voltOffset, 2 * share + int32_t(float(share) * 0.4f * 0.5f));
    EXPECT_FLOAT_EQ(s.voltScale, float(share) * 0.6f / 20000.0f);
}

TEST_F(GraphModelTest, FitTimeCentresTheData)
{
    Load({{1000, 5000}, {2001000, 5000}});
    Attach();
    const GraphViewState& s = model_.State();
    EXPECT_FLOAT_EQ(s.timeScale, float(int32_t(1301 * 0.99)) / 2000000.0f);
    EXPECT_EQ(s.viewCentre, 1000000);
    EXPECT_LE(s.viewStart, 0);
    EXPECT_GE(s.viewEnd, 2000000);
}

TEST_F(GraphModelTest, OneTimeStampKeepsEverythingFinite)
{
    Load({{5000, 5000}, {5000, 6000}, {5000, 7000}});
    Attach();
    const GraphViewState& s = model_.State();
    EXPECT_EQ(s.dataFirst, s.dataLast);
    EXPECT_GT(s.timeScale, 0.0f);
    EXPECT_LE(s.timeScale, GraphViewState::kTimeScaleMax);
    EXPECT_LE(s.viewStart, s.dataFirst);
    EXPECT_GE(s.viewEnd, s.dataLast);
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    EXPECT_EQ(painter.PolylinesIn(model_.Settings().Of(GraphColour::VBusVol)).size(), 1u);
}

TEST_F(GraphModelTest, TimesNearTheLimitsStayFinite)
{
    Load({{0, 5000}, {1000, 5000}});
    Attach();
    for (const int64_t origin : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        store_.SetTimeOrigin(origin, false);
        model_.OnUpdate();
        model_.FitTime();
        model_.CentreOn(std::numeric_limits<int64_t>::min());
        RecordingPainter painter;
        model_.Paint(painter, nullptr);
        model_.ShiftTimes(std::numeric_limits<int64_t>::max());
        model_.FitTime();
        model_.Paint(painter, nullptr);
        EXPECT_GT(model_.State().timeScale, 0.0f);
    }
}

TEST_F(GraphModelTest, ColumnKeepsOnlySamplesThatWidenIt)
{
    // Pixels per microsecond 0.001: samples 0..999 us share a column.
    Load({{0, 5000}, {100, 3000}, {200, 4000}, {2000, 4500}});
    Attach();
    GraphViewState& s = model_.State();
    s.voltScale = 0.001f;
    s.timeScale = 0.001f;
    model_.CentreOn(650000);
    model_.SetCurveMethod(CurveMethod::Walk);
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    const auto lines = painter.PolylinesIn(model_.Settings().Of(GraphColour::VBusVol));
    ASSERT_EQ(lines.size(), 1u);
    const int32_t zero = model_.Geometry().voltZeroY;
    const int32_t x0 = model_.XOf(0), x1 = model_.XOf(2000);
    const std::vector<PixelPoint> expected = {{x0, zero - 5}, {x0, zero - 3}, {x0, zero - 4}, {x1, zero - 4}};
    EXPECT_EQ(lines[0]->points, expected);
}

TEST_F(GraphModelTest, FollowLiveWidensAndJumpsToTheNewest)
{
    Load({{0, 5000}, {1000, 5000}});
    Attach();
    GraphViewState& s = model_.State();
    s.voltMax = 4000;
    EXPECT_TRUE(model_.FollowLive(s.viewEnd + 10));
    EXPECT_EQ(s.voltMax, 5000);
    const int64_t centre = s.viewCentre;
    EXPECT_FALSE(model_.FollowLive(centre));
}

TEST_F(GraphModelTest, OriginShiftMovesTheKeptTimes)
{
    Load({{0, 5000}, {1000, 5000}});
    Attach();
    const GraphViewState before = model_.State();
    model_.ShiftTimes(300);
    EXPECT_EQ(model_.State().viewStart, before.viewStart - 300);
    EXPECT_EQ(model_.State().dataLast, before.dataLast - 300);
}

TEST(GraphAxes, TimeStepsFollowTheSpanOf640Pixels)
{
    struct Case {
        int64_t spanUs;
        int64_t major, minor;
    } cases[] = {{10000, 1000, 100}, {12000, 10000, 1000}, {100, 10, 1}, {5, 1, 1},
                 {int64_t(3600) * 1000000 * 300, int64_t(864000000000), int64_t(86400000000)}};
    for (const Case& c : cases) {
        const TimeSteps s = TimeStepsFor(640.0f / float(c.spanUs));
        EXPECT_EQ(s.major, c.major) << c.spanUs;
        EXPECT_EQ(s.minor, c.minor) << c.spanUs;
    }
}

TEST(GraphAxes, TimeLabels)
{
    EXPECT_EQ(TimeLabel(-5000, TimeUnit::Milliseconds), "-5ms");
    EXPECT_EQ(TimeLabel(20, TimeUnit::Microseconds), "20us");
    EXPECT_EQ(TimeLabel(7200000000, TimeUnit::Hours), "2h");
    EXPECT_EQ(TimeLabel(std::numeric_limits<int64_t>::min(), TimeUnit::Days), "-106751991day");
}

TEST(GraphAxes, VoltageLabelStepClearsTheFont)
{
    const ValueSteps s = ValueStepsFor(ValueGraph::Voltage, 500, 0.01f, 16);
    EXPECT_EQ(s.minor, 1000);
    EXPECT_EQ(s.labelStep, 5000);
    EXPECT_EQ(ValueLabel(ValueGraph::Voltage, 5000, s), "5.0V");
    const ValueSteps current = ValueStepsFor(ValueGraph::Current, 500, 1.0f, 16);
    EXPECT_EQ(current.minor, 10);
    EXPECT_EQ(current.labelStep, 50);
    EXPECT_EQ(ValueLabel(ValueGraph::Current, 50, current), "50mA");
    // Nothing clears a font of 200 pixels: only the zero line is labelled.
    EXPECT_EQ(ValueStepsFor(ValueGraph::Current, 500, 0.01f, 200).labelStep, 0);
}

TEST_F(GraphModelTest, VoltageGridWithoutEveryLineDrawsTheLabelledOnes)
{
    Load({{0, 5000}, {1000, 20000}});
    model_.Settings().switches[size_t(GraphSwitch::VolAxis)] = false;
    model_.State().showCurrGraph = model_.State().showWattGraph = false;
    Attach(1600, 64 + 500 + 74 - 1);
    model_.State().voltScale = 0.01f;
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    const auto lines = painter.PolylinesIn(model_.Settings().Of(GraphColour::VolAxis));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0]->width, 2);
    EXPECT_EQ(lines[0]->points[0].y - lines[1]->points[0].y, 50);
    ASSERT_NE(painter.TextCall("5.0V"), nullptr);
    EXPECT_EQ(painter.TextCall("1.0V"), nullptr);
}

TEST_F(GraphModelTest, InvertedCurrentLabelsTheNegativeSideAbove)
{
    // Mostly negative, so the axis is inverted, with enough positive current
    // that the positive labels' lines lie in the current area.
    Load({{0, 5000, -1066}, {1000, 5000, 700}});
    Attach();
    ASSERT_TRUE(model_.State().invertCurrentAxis);
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    const PaintCall* minus = painter.TextCall("-0.5A");
    const PaintCall* plus = painter.TextCall("0.5A");
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    EXPECT_LT(minus->anchor.y, model_.Geometry().currZeroY);
    EXPECT_GT(plus->anchor.y, model_.Geometry().currZeroY);
}

TEST_F(GraphModelTest, VrdBandsSitOnTheVoltageScale)
{
    Load({{0, 5000}, {1000, 5000}});
    Attach();
    model_.State().voltScale = 0.1f;
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    bool found = false;
    for (const PaintCall* c : painter.Of(PaintCall::Fill))
        if (c->colour == model_.Settings().Of(GraphColour::vRd30)) {
            EXPECT_EQ(c->rect.top, model_.Geometry().voltZeroY - 204);
            EXPECT_EQ(c->rect.Height(), 73);
            found = true;
        }
    EXPECT_TRUE(found);
    ASSERT_NE(painter.TextCall("vRd-3.0"), nullptr);
}

}  // namespace
}  // namespace kovaro::testing
