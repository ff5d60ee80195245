// Markers, cursor, measurement band, buttons, mouse, wheel, keys and the
// context menu of the graph, on the model.
#include <gtest/gtest.h>

#include <cmath>

#include "capture/text_format.h"
#include "graph/graph_buttons.h"
#include "graph/graph_context_menu.h"
#include "graph/graph_controller.h"
#include "graph/graph_hit_test.h"
#include "graph/graph_measurement.h"
#include "graph/graph_navigation.h"
#include "pd/packet_texts.h"
#include "tests/capture/record_builder.h"
#include "tests/capture/record_file_test_dir.h"
#include "tests/graph/recording_painter.h"
#include "tests/pd/packet_builder.h"

namespace kovaro::testing {
namespace {

constexpr int16_t kRawOneAmp = 1066;  // 1000 mA after the analyzer's scaling

// Joins a document, a graph model and a controller in the way the tests need them. Records are
// written to a real file and read back through the document, so the graph works on decoded data.
// Tests set up a view by writing to the model's state and then drive the controller.
class GraphControllerTest : public RecordFileTest {
protected:
    void Open(test::RecordBuilder& builder, int32_t width = 1600, int32_t height = 900)
    {
        const std::string path = (dir_ / "c.kvr").string();
        builder.WriteTo(path);
        ASSERT_TRUE(doc_.OpenDocument(path));
        // Size and layout come before the store is attached. Attaching leaves the view fitted to
        // the data, and a fit needs to know how large the plot is.
        model_.SetWindowSize(width, height);
        model_.Layout();
        model_.Attach(&doc_.Store(), false);
        control_.Attach(&doc_);
        // Cleared last, so that a test sees only the changes it makes itself.
        doc_.modified = doc_.markersChanged = false;
    }
    // Ten seconds at 5 V and 1 A, one sample a second.
    void OpenSteady(int32_t width = 1600, int32_t height = 900)
    {
        test::RecordBuilder b;
        // Eleven samples from 0 to 10000000 us, so the data ends exactly at ten seconds.
        for (uint32_t s = 0; s <= 10; ++s)
            b.Sample(s * 1000000, 5000, kRawOneAmp);
        Open(b, width, height);
    }
    // The column of a time at the present scale.
    int32_t XOf(int64_t t) const { return model_.XOf(t); }
    // A reference to the live state. A test that compares before and after must copy it into a
    // GraphViewState first, or both sides would show the new values.
    const GraphViewState& S() const { return model_.State(); }
    const GraphGeometry& G() const { return model_.Geometry(); }
    // Paints the overlay into a recording. The controller's cursor texts are read after this call,
    // so a test calls it even when it has no use for the recording.
    RecordingPainter Overlay()
    {
        RecordingPainter painter;
        control_.PaintOverlay(painter);
        return painter;
    }
    // The rule for a usable view: the scales are finite, those of time and voltage are above zero,
    // and the window is ordered start, centre, end. The extreme zooms and drags below are measured
    // against it.
    bool Finite() const
    {
        const GraphViewState& s = S();
        return std::isfinite(s.timeScale) && s.timeScale > 0 && std::isfinite(s.voltScale) && s.voltScale > 0 &&
               std::isfinite(s.currScale) && std::isfinite(s.wattScale) && std::isfinite(s.pdScale) &&
               s.viewStart <= s.viewCentre && s.viewCentre <= s.viewEnd;
    }

    CKvDoc doc_;
    GraphModel model_;
    // Holds a reference to model_ and therefore stands after it. Members are destroyed in reverse
    // order, so the controller goes before the model and the document it is attached to.
    GraphController control_{model_};
};

TEST_F(GraphControllerTest, TimeZoomStopsAtItsLimitsWithoutRecentring)
{
    OpenSteady();
    model_.State().timeScale = GraphViewState::kTimeScaleMax;
    model_.CentreOn(1234567);
    model_.State().viewCentre = 999;  // a recentre would move the window to 999
    const int64_t start = S().viewStart;
    // The button asks for a full repaint even when the zoom is refused; the refusal itself shows
    // in the false that TimeZoom returns.
    EXPECT_EQ(control_.Button(kBtnTimeZoomIn), GraphRepaint::All);
    EXPECT_FALSE(TimeZoom(model_, true));
    EXPECT_EQ(S().viewStart, start);
    EXPECT_EQ(S().timeScale, GraphViewState::kTimeScaleMax);

    // Each step leaves about 83 percent of the scale, so 400 steps shrink it by more than thirty
    // powers of ten. The scale must stop at the minimum instead of sinking on.
    for (int i = 0; i < 400; ++i)
        TimeZoom(model_, false);
    EXPECT_EQ(S().timeScale, GraphViewState::kTimeScaleMin);
    EXPECT_FALSE(TimeZoom(model_, false));
    EXPECT_TRUE(Finite());
    EXPECT_TRUE(TimeZoom(model_, true));
    // One step in from the limit multiplies by 1.2, so the stop at the minimum leaves no remainder
    // behind.
    EXPECT_FLOAT_EQ(S().timeScale, GraphViewState::kTimeScaleMin * 1.2f);
}

TEST_F(GraphControllerTest, ScrollingStopsAtTheEndsOfTheData)
{
    OpenSteady();
    // At 0.001 columns per microsecond a column is 1000 us wide, so the step of 162 ms is 162
    // columns.
    model_.State().timeScale = 0.001f;  // a plot of 1.3 s, a step of 162 ms
    model_.CentreOn(S().dataFirst);
    EXPECT_FALSE(ScrollLeft(model_));
    EXPECT_EQ(control_.Wheel(false), GraphRepaint::None);
    EXPECT_EQ(S().viewCentre, S().dataFirst);
    EXPECT_TRUE(ScrollRight(model_));
    EXPECT_EQ(S().viewCentre, S().dataFirst + 162000);

    model_.CentreOn(S().dataLast);
    EXPECT_FALSE(ScrollRight(model_));
    // Stepping past the end once is allowed; from there on it is refused.
    model_.CentreOn(S().dataLast - 1);
    // The limit looks at the centre before the step. From 9999999 one step leads to 10161999, and
    // as that lies past the last sample at 10000000, the next step right is refused.
    EXPECT_EQ(control_.Key(GraphKey::Right), GraphRepaint::All);
    EXPECT_GT(S().viewCentre, S().dataLast);
    EXPECT_EQ(control_.Wheel(true), GraphRepaint::None);
    EXPECT_EQ(control_.Key(GraphKey::Left), GraphRepaint::All);
    // A step back has the same length, so it returns to the exact starting time.
    EXPECT_EQ(S().viewCentre, S().dataLast - 1);
}

TEST_F(GraphControllerTest, ValueZoomKeepsThePlotCentreAndStaysFinite)
{
    OpenSteady();
    const int32_t centre = G().plotHeight / 2;
    model_.State().voltOffset = 100;
    const float scale = S().voltScale;
    // The offset is the height of the zero line above the bottom of the plot, so the distance from
    // it to the centre, divided by the scale, is the value shown there.
    const double before = (centre - 100) / double(scale);  // value at the centre
    control_.Button(kBtnVoltZoomIn);
    EXPECT_FLOAT_EQ(S().voltScale, float(double(scale) * 1.2));
    // To hold the centre value the offset must move with the scale. With a centre of 381 and an
    // offset of 100, the distance of 281 grows to 337.2 and the offset falls to about 43.8. It is
    // kept in whole pixels, so the value may be off by one pixel, or by two after the second zoom.
    EXPECT_NEAR((centre - S().voltOffset) / double(S().voltScale), before, 1.0 / S().voltScale);
    control_.Button(kBtnVoltZoomOut);
    EXPECT_NEAR((centre - S().voltOffset) / double(S().voltScale), before, 2.0 / S().voltScale);

    // Unlimited, 2000 steps of 1.2 would pass the largest float after a few hundred and turn the
    // scale into infinity.
    for (int i = 0; i < 2000; ++i) {
        control_.Button(kBtnVoltZoomIn);
        control_.Button(kBtnCurrZoomIn);
        control_.Button(kBtnPdZoomIn);
    }
    EXPECT_TRUE(Finite());
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    // The opposite danger: without a lower limit the scale would sink to zero, and later divisions
    // by it would no longer give finite values.
    for (int i = 0; i < 4000; ++i) {
        control_.Button(kBtnVoltZoomOut);
        control_.Button(kBtnCurrZoomOut);
        control_.Button(kBtnPdZoomOut);
    }
    EXPECT_TRUE(Finite());
    EXPECT_GT(S().voltScale, 0.0f);
    // Nothing is compared here. The call shows that painting at the smallest scales comes to an
    // end.
    model_.Paint(painter, nullptr);
}

TEST_F(GraphControllerTest, ButtonsMoveGraphsAndPdMarksByAFortiethOfThePlot)
{
    OpenSteady();
    // Whole pixels, rounded down: a plot 300 pixels high would give a step of 7.
    const int32_t step = G().plotHeight / 40;
    const GraphViewState before = S();
    control_.Button(kBtnVoltUp);
    control_.Button(kBtnCurrDown);
    control_.Button(kBtnPdUp);
    EXPECT_EQ(S().voltOffset, before.voltOffset + step);
    EXPECT_EQ(S().currOffset, before.currOffset - step);
    // Current and wattage share their buttons, so the wattage graph follows the current graph
    // while it is shown.
    EXPECT_EQ(S().wattOffset, before.wattOffset - step);
    // The offset of the PD marks counts downwards, unlike those of the graphs, so moving up
    // subtracts the step.
    EXPECT_EQ(S().pdOffset, before.pdOffset - step);
    control_.Key(GraphKey::Up);
    // The Up key adds a second step to the voltage graph and leaves the current graph where the
    // button put it.
    EXPECT_EQ(S().voltOffset, before.voltOffset + 2 * step);
    EXPECT_EQ(S().currOffset, before.currOffset);

    model_.State().showWattGraph = false;
    control_.Button(kBtnCurrUp);
    // Hidden, the wattage graph no longer follows, and it keeps its offset from the earlier step.
    EXPECT_EQ(S().wattOffset, before.wattOffset);
    control_.Button(kBtnInvert);
    EXPECT_NE(S().invertCurrentAxis, before.invertCurrentAxis);
}

TEST_F(GraphControllerTest, CurveSwitchOfAGraphThatIsOffShowsThatCurveAlone)
{
    OpenSteady();
    model_.State().showVoltGraph = false;
    // With its graph off, the switch shows the off picture.
    EXPECT_EQ(ButtonImage(kBtnVbusVolt, S(), false), "vbus_voltage_off");
    control_.Button(kBtnVbusVolt);
    EXPECT_TRUE(S().showVoltGraph);
    EXPECT_TRUE(S().showVbusVolt);
    // The other curves of the graph are switched off by the same click, so no curve left on from
    // earlier reappears unasked.
    EXPECT_FALSE(S().showCc1Volt);
    EXPECT_FALSE(S().showCc2Volt);
    EXPECT_EQ(ButtonImage(kBtnVbusVolt, S(), false), "vbus_voltage_on");
    EXPECT_EQ(ButtonImage(kBtnCc1Volt, S(), true), "cc1_voltage_small_off");

    // With the graph on, the switch just toggles its curve.
    control_.Button(kBtnCc2Volt);
    EXPECT_TRUE(S().showCc2Volt);
    control_.Button(kBtnVbusVolt);
    EXPECT_FALSE(S().showVbusVolt);
    EXPECT_TRUE(S().showCc2Volt);
    control_.Button(kBtnCc1Curr);
    EXPECT_TRUE(S().showCc1Curr);
    EXPECT_EQ(ButtonImage(kBtnCc1Curr, S(), false), "cc1_current_on");
    model_.State().showCurrGraph = false;
    // The curve itself is still on. The picture needs both the curve and its graph to be on, while
    // the switch of the curve keeps its state.
    EXPECT_EQ(ButtonImage(kBtnCc1Curr, S(), false), "cc1_current_off");
    EXPECT_EQ(ButtonImage(kBtnCurrGraph, S(), true), "check_current_off");
    EXPECT_EQ(ButtonImage(kBtnVoltGraph, S(), true), "check_voltage_on");
    EXPECT_EQ(ButtonImage(kBtnVoltUp, S(), true), "up_small");
    // The scroll button has one picture for both sizes, so the small flag adds nothing to its
    // name.
    EXPECT_EQ(ButtonImage(kBtnScrollLeft, S(), true), "scroll_left");
}

TEST_F(GraphControllerTest, ButtonVisibilityFollowsTheGraphsAndThePdSwitch)
{
    OpenSteady();
    // A copy: ButtonVisible works from the state and settings it is given, so the model stays as
    // it is.
    GraphViewState s = S();
    DrawingSettings settings;
    s.showVoltGraph = false;
    s.showCurrGraph = false;
    EXPECT_FALSE(ButtonVisible(kBtnVoltFit, s, settings));
    // The wattage graph is still shown and uses the same buttons, so they go only when both graphs
    // are off.
    EXPECT_TRUE(ButtonVisible(kBtnInvert, s, settings));
    s.showWattGraph = false;
    EXPECT_FALSE(ButtonVisible(kBtnCurrZoomIn, s, settings));
    // A curve switch stays visible with its graph off, since a click on it is a way to bring the
    // graph back.
    EXPECT_TRUE(ButtonVisible(kBtnVbusCurr, s, settings));
    EXPECT_FALSE(ButtonVisible(kBtnPdRow, s, settings));
    settings.switches[size_t(GraphSwitch::PDButtons)] = true;
    EXPECT_TRUE(ButtonVisible(kBtnPdRow, s, settings));
    EXPECT_TRUE(ButtonVisible(kBtnPdUp, s, settings));
    s.showPdRow = false;
    EXPECT_FALSE(ButtonVisible(kBtnPdUp, s, settings));
    // The buttons that move the marks go with the row, but the switch for the row stays, or the
    // row could not be turned on again.
    EXPECT_TRUE(ButtonVisible(kBtnPdRow, s, settings));
}

TEST_F(GraphControllerTest, ButtonLayoutInBothSizes)
{
    struct Case {
        int32_t windowHeight;
        bool small;
        // Below a plot height of 300 the side buttons shrink in proportion to 32 pixels: 150 * 32
        // / 300 is 16, and 299 * 32 / 300 is 31.89, cut to 31. From 300 upwards they stay at 32.
        int32_t side;
    } cases[] = {
        {900, false, 32},
        {64 + 74 + 300 - 1, false, 32},  // a plot of exactly 300 pixels
        {64 + 74 + 150 - 1, true, 16},
        {64 + 74 + 299 - 1, true, 31},
        {1, true, 0},  // far too small: still placed, finite
    };
    for (const Case& c : cases) {
        GraphModel model;
        model.SetWindowSize(1600, c.windowHeight);
        model.Layout();
        const ButtonLayout layout = LayOutButtons(model.Geometry());
        EXPECT_EQ(layout.smallButtons, c.small) << c.windowHeight;
        EXPECT_EQ(layout.sideHeight, c.side) << c.windowHeight;
        // Each button gets a place at any size tried here, even where no room is left. The checks
        // that follow therefore allow empty rectangles but no reversed ones.
        EXPECT_EQ(layout.places.size(), GraphButtons().size());
        for (const ButtonPlace& p : layout.places) {
            EXPECT_LE(p.rect.left, p.rect.right);
            EXPECT_LE(p.rect.top, p.rect.bottom);
        }
    }
    GraphModel model;
    model.SetWindowSize(1600, 900);
    model.Layout();
    const GraphGeometry& g = model.Geometry();
    const ButtonLayout layout = LayOutButtons(g);
    // Gives the rectangle of a command, or an empty one at the origin if the layout does not hold
    // it, which then fails the comparison.
    const auto at = [&](int command) {
        for (const ButtonPlace& p : layout.places)
            if (p.command == command)
                return p.rect;
        return PixelRect{};
    };
    const int32_t m = g.plotLeft + g.plotWidth / 2, H = g.windowHeight, W = g.windowWidth;
    EXPECT_EQ(at(kBtnScrollLeft), (PixelRect{m - 68, H - 64, m - 4, H}));
    // Buttons are 64 pixels wide. From m - 68 to m + 204 is 272 pixels, four times a pitch of 68,
    // which leaves a gap of 4 between neighbours.
    EXPECT_EQ(at(kBtnTimeFit), (PixelRect{m + 204, H - 64, m + 268, H}));
    EXPECT_EQ(at(kBtnVoltGraph), (PixelRect{0, 0, 128, 36}));
    // yA = 3h + 16 + 60 with h = 32.
    EXPECT_EQ(at(kBtnVoltZoomIn), (PixelRect{0, 172, 64, 204}));
    EXPECT_EQ(at(kBtnPdRow), (PixelRect{0, 172 + 144 + 100, 64, 172 + 144 + 136}));
    EXPECT_EQ(at(kBtnPdZoomOut).top, 172 + 144 + 152 + 3 * 36);
    EXPECT_EQ(at(kBtnWattGraph), (PixelRect{W - 128, H - 36, W, H}));
    EXPECT_EQ(at(kBtnInvert), (PixelRect{W - 64, H - 32 - 74, W, H - 74}));
    // The right-hand column is measured from the bottom of the window, unlike the left one. For a
    // height of 900 this comes to 900 - 16 - 224 - 94 - 72 = 494.
    EXPECT_EQ(at(kBtnVbusCurr).top, H - 16 - 7 * 32 - 94 - 2 * 36);
}

TEST_F(GraphControllerTest, LeftDragPansAndMovesTheGraphsUnderThePress)
{
    OpenSteady();
    // Open lays out before the store is attached. Laying out again brings the areas in line with
    // the fitted view before voltTop is read.
    model_.Layout();
    const GraphViewState before = S();
    // In the voltage area only the voltage graph follows.
    const int32_t x = G().plotLeft + 100, y = G().voltTop + 1;
    // The areas of the graphs can overlap. The row has to belong to the voltage graph and not to
    // the current graph, or both would follow the drag.
    ASSERT_FALSE(AreaContains(G(), ValueGraph::Current, y));
    control_.LeftPress(x, y);
    EXPECT_EQ(control_.Pointer(), GraphPointer::SizeAll);
    EXPECT_EQ(control_.MouseMove(x + 50, y - 7), GraphRepaint::All);
    // Rows count downwards and offsets upwards, so moving the mouse up by 7 raises the graph by 7.
    EXPECT_EQ(S().voltOffset, before.voltOffset + 7);
    EXPECT_EQ(S().currOffset, before.currOffset);
    // The picture follows the hand: dragging 50 columns to the right brings earlier times into
    // view, so the centre moves back by 50 columns' worth of time.
    EXPECT_EQ(S().viewCentre, before.viewCentre - int64_t(50 / before.timeScale));
    control_.LeftRelease();
    EXPECT_EQ(control_.Pointer(), GraphPointer::Arrow);
    EXPECT_EQ(control_.MouseMove(x, y), GraphRepaint::Overlay);  // hover only
    EXPECT_EQ(S().voltOffset, before.voltOffset + 7);

    // Pressed in the PD row, outside every area: all three graphs move.
    const int32_t pdY = G().pdRowTop + 2;
    ASSERT_FALSE(AreaContains(G(), ValueGraph::Voltage, pdY) || AreaContains(G(), ValueGraph::Current, pdY) ||
                 AreaContains(G(), ValueGraph::Wattage, pdY));
    const GraphViewState mid = S();
    control_.LeftPress(x, pdY);
    control_.MouseMove(x, pdY + 5);
    // Dragging down by 5 lowers the three offsets by 5.
    EXPECT_EQ(S().voltOffset, mid.voltOffset - 5);
    EXPECT_EQ(S().currOffset, mid.currOffset - 5);
    EXPECT_EQ(S().wattOffset, mid.wattOffset - 5);
    control_.LeftRelease();
}

TEST_F(GraphControllerTest, RightDragZoomsOnlyBeyondTenPixelsAndAClickOpensTheMenu)
{
    OpenSteady();
    const int32_t x = G().plotLeft + 200, y = G().plotTop + 100;
    const GraphViewState before = S();
    // Ten pixels is still too little, and one long side does not make up for a short one: 10 by 40
    // and 40 by 10 change neither scale. Only a release on the spot of the press opens the menu.
    for (auto [dx, dy] : {std::pair{10, 40}, std::pair{40, 10}, std::pair{-10, -40}, std::pair{0, 0}}) {
        control_.RightPress(x, y);
        EXPECT_EQ(control_.Pointer(), GraphPointer::Cross);
        control_.MouseMove(x + dx, y + dy);
        const auto up = control_.RightRelease(x + dx, y + dy);
        EXPECT_EQ(up.showMenu, dx == 0 && dy == 0) << dx << " " << dy;
        EXPECT_EQ(S().timeScale, before.timeScale);
        EXPECT_EQ(S().voltScale, before.voltScale);
        EXPECT_EQ(control_.Pointer(), GraphPointer::Arrow);
    }
    EXPECT_TRUE(control_.ContextTimeValid());
    // The last pass of the loop was the click without movement, so the time kept for the menu is
    // that of its column.
    EXPECT_EQ(control_.ContextTime(), TimeAtX(S(), G(), x));

    // 101 columns and 51 rows.
    control_.RightPress(x, y);
    control_.MouseMove(x + 101, y + 51);
    const auto up = control_.RightRelease(x + 101, y + 51);
    EXPECT_FALSE(up.showMenu);
    EXPECT_EQ(up.repaint, GraphRepaint::All);
    // The 51 rows of the rectangle are stretched over the full height of the plot, so the value
    // scale grows by this factor.
    const float k = float(G().plotHeight) / 51.0f;
    EXPECT_FLOAT_EQ(S().voltScale, before.voltScale * k);
    // The press was 200 columns into the plot and the release 101 further on, at 301. Both become
    // times counted from the left edge of the view, and the gap between them then fills the plot.
    const int64_t a = int64_t(float(200) / before.timeScale), b = int64_t(float(301) / before.timeScale);
    EXPECT_FLOAT_EQ(S().timeScale, float(G().plotWidth) / float(b - a));
    // The midpoint of the rectangle becomes the centre. Since a and b count from the start of the
    // view, the start enters twice before halving.
    EXPECT_EQ(S().viewCentre, (a + b + 2 * before.viewStart) / 2);
    const int64_t m = (y + y + 51) / 2 - G().plotTop;
    // The rectangle's middle row, m = 125, must land in the middle of the plot. Its height above
    // the zero line is plotHeight - m - voltOffset; scaled by k and taken from half the plot
    // height, this gives the new offset.
    EXPECT_EQ(S().voltOffset, G().plotHeight / 2 - int32_t(float(G().plotHeight - m - before.voltOffset) * k));
}

TEST_F(GraphControllerTest, ZoomRectangleBelowAMicrosecondKeepsTheTimeScale)
{
    OpenSteady();
    model_.State().timeScale = 500.0f;  // 500 pixels per microsecond
    model_.CentreOn(5000000);
    const int32_t x = G().plotLeft + 10, y = G().plotTop + 10;
    control_.RightPress(x, y);
    // The edges lie 10 and 30 columns into the plot, at 0.02 and 0.06 us. Both are cut to 0, so
    // the time width is zero and dividing by it has to be avoided.
    control_.RightRelease(x + 20, y + 200);  // 20 columns: less than one microsecond
    EXPECT_EQ(S().timeScale, 500.0f);
    EXPECT_TRUE(Finite());
    // Each pass stretches 11 rows over the whole plot. Repeated 200 times, that would overflow the
    // value scales without a limit.
    for (int i = 0; i < 200; ++i) {
        control_.RightPress(G().plotLeft, G().plotTop);
        control_.RightRelease(G().PlotRight(), G().plotTop + 11);
    }
    EXPECT_TRUE(Finite());
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
}

TEST_F(GraphControllerTest, WheelScrollsAndWithTheRightButtonZooms)
{
    OpenSteady();
    model_.State().timeScale = 0.001f;
    model_.CentreOn(5000000);
    control_.Wheel(true);
    EXPECT_EQ(S().viewCentre, 5000000 + 162000);
    control_.Wheel(false);
    EXPECT_EQ(S().viewCentre, 5000000);
    control_.RightPress(G().plotLeft + 5, G().plotTop + 5);
    // While the right button is held, the wheel zooms the time axis instead of scrolling.
    control_.Wheel(true);
    EXPECT_FLOAT_EQ(S().timeScale, 0.001f * 1.2f);
    // The mouse did not move, yet no menu opens, because turning the wheel has used up the press.
    EXPECT_FALSE(control_.RightRelease(G().plotLeft + 5, G().plotTop + 5).showMenu);
    control_.Key(GraphKey::PageDown);
    // PageDown zooms out by 83.333336 percent, close to 1 / 1.2 but written out in float, so the
    // expected value uses the same factor.
    EXPECT_FLOAT_EQ(S().timeScale, 0.001f * 1.2f * 83.333336f / 100.0f);
}

TEST_F(GraphControllerTest, MiddleButtonAndHomeFitEverything)
{
    OpenSteady();
    // Attaching has already fitted the view, so this copy is the target for both ways of fitting
    // below.
    const GraphViewState fitted = S();
    control_.Button(kBtnTimeZoomIn);
    control_.Button(kBtnVoltZoomIn);
    control_.Button(kBtnPdDown);
    control_.MiddlePress();
    EXPECT_EQ(S().timeScale, fitted.timeScale);
    EXPECT_EQ(S().voltScale, fitted.voltScale);
    // Fitting also returns the PD marks to their own starting place.
    EXPECT_EQ(S().pdOffset, 0);
    control_.Button(kBtnTimeZoomIn);
    control_.Key(GraphKey::Home);
    EXPECT_EQ(S().viewCentre, fitted.viewCentre);
}

// Adds a capture with decoded messages. The edge widths are built from message bytes, so the
// packets come out of the real decoder rather than being put into the store.
class GraphPacketsTest : public GraphControllerTest {
protected:
    // Two GoodCRC messages about 1.1 ms and 4.2 ms into a 20 ms capture.
    void OpenTwoPackets()
    {
        test::RecordBuilder b;
        b.Sample(0, 5000).Sample(20000, 5000).StartEdges(1000);
        const auto widths = [](const std::vector<uint8_t>& bytes) {
            const CCCPacket p = test::MessagePacket(test::kLineSop, bytes);
            return test::BmcWidths(std::vector<int>(p.bits.begin(), p.bits.end()));
        };
        b.Burst(0, 100, widths({0x41, 0x00}));
        b.Burst(0, 3000, widths({0x41, 0x00}));
        Open(b);
        // The tests below take packets 0 and 1 from the store without checking, so the decoder
        // must find exactly two.
        ASSERT_EQ(doc_.Store().PacketCount(), 2u);
    }
};

TEST_F(GraphPacketsTest, BandTellsTheTimesFromOToTheListMarkers)
{
    OpenTwoPackets();
    CCaptureStore& store = doc_.Store();
    // A is the later packet and B the earlier one, so the two differences from O have opposite
    // signs.
    store.markerAPacket = store.PacketAt(1);
    store.markerBPacket = store.PacketAt(0);
    const int64_t ta = store.DisplayTime(store.PacketAt(1)->relTimeUs);
    const int64_t tb = store.DisplayTime(store.PacketAt(0)->relTimeUs);
    // O between the two packets: A lies after it, B before it.
    const int64_t o = tb + 100;
    control_.SetMarkers({o, o + 1000});
    const std::vector<BandLine> lines = MeasurementLines(store, control_.Markers().at, false, false, model_.Settings());
    // The line from O to X comes first, then one line for A and one for B, as both packets are
    // set.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "O to A : " + TimeText(ta - o));
    EXPECT_EQ(lines[1].colour, RgbColour(255, 128, 0));
    EXPECT_EQ(lines[2].text, "O to B : " + TimeText(tb - o));
    EXPECT_EQ(lines[2].colour, RgbColour(255, 0, 128));
    // B lies 100 us before O, so the difference is negative and the sign leads the text.
    EXPECT_EQ(lines[2].text, "O to B : - 0s   0ms 100us");
    const RecordingPainter painter = Overlay();
    const PaintCall* b = painter.TextCall(lines[2].text);
    ASSERT_NE(b, nullptr);
    // The third line sits two font heights below the top of the band.
    EXPECT_EQ(b->anchor.y, G().plotBottom + 15 + 2 * model_.State().fontHeight);
}

TEST_F(GraphPacketsTest, DoubleClickCentresAndChoosesTheNearerPacket)
{
    OpenTwoPackets();
    const int64_t ta = doc_.Store().DisplayTime(doc_.Store().PacketAt(0)->relTimeUs);
    const int64_t tb = doc_.Store().DisplayTime(doc_.Store().PacketAt(1)->relTimeUs);
    ASSERT_GT(tb - ta, 4);
    // At one column per microsecond each time has a column of its own, so the middle between the
    // packets can be hit exactly.
    model_.State().timeScale = 1.0f;
    bool halfway = false;
    // Tries the middle and one microsecond on either side. For packets at 100 and 104 the times
    // 101 and 102 choose packet 0, the second of them by a tie, and 103 chooses packet 1.
    for (int64_t t = (ta + tb) / 2 - 1; t <= (ta + tb) / 2 + 1; ++t) {
        model_.CentreOn(t);
        const int32_t x = G().plotLeft + int32_t(t - S().viewStart);
        ASSERT_EQ(TimeAtX(S(), G(), x), t);
        GraphRepaint repaint;
        const std::optional<int32_t> chosen = control_.DoubleClick(x, repaint);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(repaint, GraphRepaint::All);
        EXPECT_EQ(S().viewCentre, t);
        halfway = halfway || tb - t == t - ta;
        EXPECT_EQ(*chosen, tb - t < t - ta ? 1 : 0) << t;
    }
    // A time equally far from both exists only when the distance between the packets is even, and
    // then the loop must have met it.
    EXPECT_EQ(halfway, (tb - ta) % 2 == 0);

    // Before the first packet, outside the data and outside the plot's columns: no message.
    GraphRepaint repaint;
    model_.CentreOn(ta - 100);
    EXPECT_FALSE(control_.DoubleClick(G().plotLeft + int32_t(ta - 200 - S().viewStart), repaint).has_value());
    model_.CentreOn(S().dataLast + 5000);
    EXPECT_FALSE(control_.DoubleClick(G().plotLeft + G().plotWidth / 2 + 10, repaint).has_value());
    EXPECT_FALSE(control_.DoubleClick(G().plotLeft - 1, repaint).has_value());
    // The last call was left of the plot, so the view was not recentred and nothing has to be
    // repainted.
    EXPECT_EQ(repaint, GraphRepaint::None);
}

TEST_F(GraphControllerTest, MarkerHoverDragAndTagsAtThePlotEdges)
{
    OpenSteady();
    // A column is 10000 us wide here, so both markers and the data fit on the plot.
    model_.State().timeScale = 0.0001f;  // 13 s on the plot
    model_.CentreOn(5000000);
    control_.SetMarkers({2000000, 8000000});
    // Setting the markers may have touched the flags. Cleared here, they show later what the drag
    // alone does.
    doc_.modified = doc_.markersChanged = false;
    const int32_t xo = XOf(2000000), xx = XOf(8000000);
    EXPECT_EQ(control_.MouseMove(xo + 10, G().plotTop + 50), GraphRepaint::Overlay);
    EXPECT_TRUE(control_.Markers().oHot);
    // A marker is caught up to 10 columns away; the eleventh no longer counts.
    control_.MouseMove(xo + 11, G().plotTop + 50);
    EXPECT_FALSE(control_.Markers().oHot);
    control_.MouseMove(xx - 10, G().plotTop + 50);
    EXPECT_TRUE(control_.Markers().xHot);

    // Dragged past the left edge: the tag waits there and the edge catches it again.
    control_.LeftPress(xx - 10, G().plotTop + 50);
    EXPECT_EQ(control_.Pointer(), GraphPointer::SizeHorizontal);
    EXPECT_EQ(control_.MouseMove(G().plotLeft - 300, G().plotTop + 50), GraphRepaint::Overlay);
    control_.LeftRelease();
    EXPECT_TRUE(doc_.modified);
    EXPECT_TRUE(doc_.markersChanged);
    const int64_t x = control_.Markers().at.markerX;
    // The marker takes the time under the mouse itself. The 10 columns between marker and press
    // are not carried along, and the time is not held inside the view.
    EXPECT_EQ(x, TimeAtX(S(), G(), G().plotLeft - 300));
    EXPECT_LT(x, S().viewStart);
    control_.MouseMove(G().plotLeft + 400, G().plotTop + 50);
    EXPECT_FALSE(control_.Markers().AnyHot());
    RecordingPainter painter = Overlay();
    const PaintCall* tag = painter.TextCall(" << X ");
    ASSERT_NE(tag, nullptr);
    // The marker lies left of the view, so its tag is held at the left edge, with an arrow that
    // points to where it is.
    EXPECT_EQ(tag->anchor, (PixelPoint{G().plotLeft, G().plotBottom}));
    EXPECT_NE(painter.TextCall(" O "), nullptr);
    // For catching, the marker counts as standing at the edge where its tag waits, so the limit of
    // 10 columns is measured from there.
    control_.MouseMove(G().plotLeft + 10, G().plotTop + 50);
    EXPECT_TRUE(control_.Markers().xHot);

    control_.SetMarkers({30000000, 2000000});
    painter = Overlay();
    tag = painter.TextCall(" O  >>");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->how, TextAnchor::RightBottom);
    EXPECT_EQ(tag->anchor.x, G().PlotRight());
    // The same holds on the right: O at 30 s lies beyond the view and is caught at the right edge.
    control_.MouseMove(G().PlotRight() - 10, G().plotTop + 5);
    EXPECT_TRUE(control_.Markers().oHot);
}

TEST_F(GraphControllerTest, AHotMarkerShowsTheReadOutOfItsSample)
{
    test::RecordBuilder b;
    // Raw CC values are in millivolts, so 1234 reads as 1.23 V and 420 as 0.42 V. The second
    // sample has negative current, which would give it away if it were picked by mistake.
    b.Sample(0, 5000, kRawOneAmp, 1234, 420).Sample(1000000, 9000, -kRawOneAmp);
    Open(b);
    // Both markers lie before the second sample at 1000000 us, so both read the one at 0.
    control_.SetMarkers({100000, 900000});
    control_.MouseMove(XOf(100000), G().plotTop + 5);
    ASSERT_TRUE(control_.Markers().oHot);
    RecordingPainter painter = Overlay();
    const DrawingSettings& s = model_.Settings();
    // The time is the sample's, not the marker's.
    const PaintCall* time = painter.TextCall("  O    0s   0ms   0us ");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->background, s.Of(GraphColour::MarkerO));
    EXPECT_EQ(time->anchor, (PixelPoint{XOf(100000), G().plotTop + 2}));
    EXPECT_EQ(time->how, TextAnchor::LeftTop);
    const struct {
        const char* text;
        GraphColour background;
    } lines[] = {
        {" VBUS Voltage=5.00[V] ", GraphColour::VBusVol}, {" VBUS Current=1.000[A] ", GraphColour::VBusCurr},
        {" VBUS Wattage=5.000[W] ", GraphColour::VBusWatt}, {" CC1 Voltage=1.23[V] ", GraphColour::CC1Vol},
        {" CC2 Voltage=0.42[V] ", GraphColour::CC2Vol},
    };
    int32_t y = G().plotTop + 2;
    for (const auto& line : lines) {
        // Each line stands one font height and 4 pixels below the one before. The first step takes
        // y past the time line.
        y += model_.State().fontHeight + 4;
        const PaintCall* c = painter.TextCall(line.text);
        ASSERT_NE(c, nullptr) << line.text;
        EXPECT_EQ(c->background, s.Of(line.background));
        EXPECT_EQ(c->anchor, (PixelPoint{XOf(100000) + 3, y}));
    }

    // Right of the centre the block is right-aligned; reversed current reads negated.
    model_.State().currentReversed = true;
    control_.MouseMove(XOf(900000), G().plotTop + 5);
    ASSERT_TRUE(control_.Markers().xHot);
    painter = Overlay();
    // The sample at 0 holds +1 A, and the reversed direction turns it into -1.000. This is not the
    // second sample, which is negative from the start.
    const PaintCall* current = painter.TextCall(" VBUS Current=-1.000[A] ");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->how, TextAnchor::RightTop);
    EXPECT_EQ(current->anchor.x, XOf(900000) - 1);
    // A marker before the first sample has no read-out.
    control_.SetMarkers({-100, 900000});
    // Brings the marker's column onto the plot, so that it is caught there and the missing
    // read-out comes from its time alone.
    model_.CentreOn(0);
    control_.MouseMove(XOf(-100), G().plotTop + 5);
    ASSERT_TRUE(control_.Markers().oHot);
    painter = Overlay();
    for (const PaintCall* c : painter.Of(PaintCall::Text))
        EXPECT_EQ(c->text.find("VBUS Voltage"), std::string::npos);
}

TEST_F(GraphControllerTest, EnergyTextForms)
{
    EXPECT_EQ(EnergyText(12.345f, 2.5f), " (12.35[mWh] Ave=2.50[W])");
    // This is the largest float below 1000000, so it is the last value still written in mWh.
    EXPECT_EQ(EnergyText(999999.9375f, 1.0f), " (999999.94[mWh] Ave=1.00[W])");
    // From 1000000 mWh on, the energy is divided by 1000 and given in Wh.
    EXPECT_EQ(EnergyText(1000000.0f, 1.0f), " (1000.00[Wh] Ave=1.00[W]");
    EXPECT_EQ(EnergyText(-1000000.0f, -1.0f), " (-1000.00[Wh] Ave=-1.00[W]");
    // The size without its sign decides the unit, so large negative energies change over at the
    // same point.
    EXPECT_EQ(EnergyText(-999999.9375f, 0.0f), " (-999999.94[mWh] Ave=0.00[W])");
}

TEST_F(GraphControllerTest, MeasurementBandBetweenTheMarkers)
{
    // 5 V and 1 A for ten seconds: 50 J, 13.89 mWh, 5 W.
    OpenSteady();
    model_.Layout();
    // O is the later marker. The time from O to X is negative, but the energy is summed from the
    // earlier to the later one and stays positive.
    control_.SetMarkers({10000000, 0});
    const std::vector<BandLine> lines =
        MeasurementLines(doc_.Store(), control_.Markers().at, true, false, model_.Settings());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "O to X : -10s   0ms   0us (13.89[mWh] Ave=5.00[W])");
    EXPECT_EQ(lines[0].colour, model_.Settings().Of(GraphColour::MarkerX));
    // With the current reversed, the same ten seconds give the same energy with a negative sign.
    EXPECT_EQ(MeasurementLines(doc_.Store(), {0, 10000000}, true, true, model_.Settings())[0].text,
              "O to X :  10s   0ms   0us (-13.89[mWh] Ave=-5.00[W])");
    // Two markers at the same time leave no length to divide by, and the average has to come out
    // as zero.
    EXPECT_EQ(MeasurementLines(doc_.Store(), {4000000, 4000000}, true, false, model_.Settings())[0].text,
              "O to X :   0s   0ms   0us (0.00[mWh] Ave=0.00[W])");
    EXPECT_EQ(MeasurementLines(doc_.Store(), {0, 10000000}, false, false, model_.Settings())[0].text,
              "O to X :  10s   0ms   0us");
    // The earlier marker before the first sample: no energy to show.
    EXPECT_EQ(MeasurementLines(doc_.Store(), {-5, 10000000}, true, false, model_.Settings())[0].text,
              "O to X :  10s   0ms   5us");

    const RecordingPainter painter = Overlay();
    const PixelRect band = MeasurementBandRect(G());
    // The band ends 136 pixels left of the middle of the plot, clear of the scroll button that
    // starts 68 pixels left of it.
    EXPECT_EQ(band, (PixelRect{0, G().plotBottom + 15, G().plotLeft + G().plotWidth / 2 - 136, G().windowHeight}));
    bool filled = false;
    // One fill must match in both rectangle and colour; other fills in the overlay do not matter.
    for (const PaintCall* c : painter.Of(PaintCall::Fill))
        filled = filled || (c->rect == band && c->colour == RgbColour(150, 150, 150));
    EXPECT_TRUE(filled);
    const PaintCall* text = painter.TextCall(lines[0].text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->anchor, (PixelPoint{0, band.top}));
}

TEST_F(GraphControllerTest, CurrentChangingSignSplitsTheEnergy)
{
    test::RecordBuilder b;
    // The current runs in a straight line from +1 A to -1 A and crosses zero at 1000 us. Up to
    // there it averages half an ampere, which at 5 V is 2.50 W.
    b.Sample(0, 5000, kRawOneAmp).Sample(2000, 5000, -kRawOneAmp);
    Open(b);
    // The part before the crossing and the part after it are equal with opposite signs, so they
    // cancel.
    EXPECT_EQ(MarkerEnergyText(doc_.Store(), {0, 2000}, false), " (0.00[mWh] Ave=0.00[W])");
    EXPECT_EQ(MarkerEnergyText(doc_.Store(), {0, 1000}, false), " (0.00[mWh] Ave=2.50[W])");
}

TEST_F(GraphControllerTest, CursorTextsAndDrawing)
{
    OpenSteady();
    EXPECT_TRUE(control_.RunCommand(kCmdGraphEnableCursor).ran);
    EXPECT_TRUE(control_.CommandChecked(kCmdGraphEnableCursor));
    // At 0.01 pixels per millivolt, 100 pixels above the zero line are 10000 mV, which reads as
    // 10.00 V.
    model_.State().voltScale = 0.01f;
    // A maximum of 20000 mV makes the voltage area 200 pixels high, so a row 100 pixels above zero
    // lies inside it once the layout is done.
    model_.State().voltMax = 20000;
    model_.Layout();
    const int32_t x = G().plotLeft + 300, y = G().voltZeroY - 100;
    ASSERT_TRUE(AreaContains(G(), ValueGraph::Voltage, y));
    control_.MouseMove(x, y);
    RecordingPainter painter = Overlay();
    EXPECT_EQ(control_.Cursor().voltText, "V=10.00[V]");
    EXPECT_EQ(control_.Cursor().timeText, TimeText(TimeAtX(S(), G(), x)));
    const PaintCall* v = painter.TextCall("V=10.00[V]");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->anchor, (PixelPoint{G().plotLeft + 5, y}));
    EXPECT_EQ(v->how, TextAnchor::LeftBottom);
    EXPECT_NE(painter.TextCall(control_.Cursor().timeText), nullptr);
    EXPECT_EQ(painter.PolylinesIn(model_.Settings().Of(GraphColour::Cursor)).size(), 2u);

    // The current graph upside down reads the other way.
    model_.State().invertCurrentAxis = true;
    model_.Layout();
    const int32_t yc = G().currZeroY + 10;
    // Whether the row falls into the current area depends on the fitted layout, so the reading is
    // checked only if it does.
    if (AreaContains(G(), ValueGraph::Current, yc)) {
        control_.MouseMove(x, yc);
        Overlay();
        // With the axis inverted, a row 10 pixels below the zero line reads as a positive current.
        // The division by the scale gives milliamperes, and the one by 1000 gives amperes.
        EXPECT_EQ(control_.Cursor().currText, Format("I=%1.3f[A]", double(10.0f / S().currScale / 1000.0f)));
    }

    // Off the plot nothing is drawn and the texts are empty.
    control_.MouseMove(G().plotLeft - 1, y);
    painter = Overlay();
    EXPECT_TRUE(control_.Cursor().timeText.empty());
    EXPECT_TRUE(painter.PolylinesIn(model_.Settings().Of(GraphColour::Cursor)).empty());
}

TEST_F(GraphControllerTest, CursorOverAnEmptyStore)
{
    test::RecordBuilder b;
    // No record was added, so the view has to work without a single sample.
    Open(b);
    control_.RunCommand(kCmdGraphEnableCursor);
    control_.MouseMove(G().plotLeft + 10, G().plotTop + 10);
    RecordingPainter painter = Overlay();
    EXPECT_FALSE(control_.Cursor().timeText.empty());
    EXPECT_NE(painter.TextCall("O to X :   0s   0ms   0us"), nullptr);
    EXPECT_TRUE(control_.RunCommand(kCmdGraphSetMarkerX, CommandTime::Cursor).ran);
    // The column under the cursor has a time even without data, and the marker can be set there.
    EXPECT_EQ(control_.Markers().at.markerX, control_.Cursor().cursorTime);
    GraphRepaint repaint;
    EXPECT_FALSE(control_.DoubleClick(G().plotLeft + 10, repaint).has_value());
    EXPECT_TRUE(Finite());
}

TEST_F(GraphControllerTest, ContextMenuCommandsAndTheirStates)
{
    OpenSteady();
    // There has been no right click yet, so no time is known at which a marker could be set.
    EXPECT_FALSE(control_.CommandEnabled(kCmdGraphSetMarkerO));
    EXPECT_TRUE(control_.CommandEnabled(kCmdGraphOriginAbsolute));
    EXPECT_TRUE(control_.CommandEnabled(kCmdGraphFitAll));
    // A press outside the plot gives no context time.
    control_.RightPress(G().plotLeft - 5, G().plotTop + 5);
    control_.RightRelease(G().plotLeft - 5, G().plotTop + 5);
    EXPECT_FALSE(control_.CommandEnabled(kCmdGraphSetMarkerX));
    EXPECT_FALSE(control_.RunCommand(kCmdGraphSetMarkerX).ran);
    // A command that was refused must leave the document unmarked.
    EXPECT_FALSE(doc_.modified);

    const int32_t x = G().plotLeft + 400;
    control_.RightPress(x, G().plotTop + 5);
    EXPECT_TRUE(control_.RightRelease(x, G().plotTop + 5).showMenu);
    const int64_t t = control_.ContextTime();
    EXPECT_EQ(control_.RunCommand(kCmdGraphSetMarkerX).repaint, GraphRepaint::Overlay);
    EXPECT_EQ(control_.Markers().at.markerX, t);
    EXPECT_TRUE(doc_.modified && doc_.markersChanged);

    // The frame's routing takes the cursor, and only while it is on.
    EXPECT_FALSE(control_.CommandEnabled(kCmdGraphSetMarkerO, CommandTime::Cursor));
    control_.RunCommand(kCmdGraphEnableCursor);
    // The cursor is moved 100 columns away from the earlier click, so the check below can tell the
    // cursor time from the menu time.
    control_.MouseMove(x + 100, G().plotTop + 20);
    EXPECT_TRUE(control_.RunCommand(kCmdGraphSetMarkerO, CommandTime::Cursor).ran);
    EXPECT_EQ(control_.Markers().at.markerO, TimeAtX(S(), G(), x + 100));

    EXPECT_TRUE(control_.CommandChecked(kCmdGraphEnableCurrent));
    const GraphViewState before = S();
    control_.RunCommand(kCmdGraphEnableCurrent);
    EXPECT_FALSE(S().showCurrGraph);
    EXPECT_FALSE(control_.CommandChecked(kCmdGraphEnableCurrent));
    // Two graphs share the plot now: the voltage graph was fitted again.
    EXPECT_NE(S().voltScale, before.voltScale);

    // Labels verbatim, two spaces in the current item.
    int items = 0;
    for (const GraphMenuEntry& e : GraphContextMenu())
        items += e.kind == GraphMenuEntry::Item;
    EXPECT_EQ(items, 9);
    // Nine items would end at index 8. Index 9 counts the entries that are not items as well.
    EXPECT_STREQ(GraphContextMenu()[9].label, "Enable Current Graph  (with Fitting)");
}

TEST_F(GraphControllerTest, OriginAtTheClickedPointShiftsEveryTimeTogether)
{
    OpenSteady();
    model_.State().timeScale = 0.0001f;
    model_.CentreOn(5000000);
    control_.SetMarkers({2000000, 8000000});
    const int32_t xo = XOf(2000000);
    control_.RightPress(G().plotLeft + 500, G().plotTop + 5);
    control_.RightRelease(G().plotLeft + 500, G().plotTop + 5);
    // Taken before the origin moves, so t is still counted from the old one.
    const int64_t t = control_.ContextTime();
    // The view listens to the store as the widget does.
    doc_.Store().AddTimeOriginListener([this](int64_t change) { control_.ShiftTimes(change); });
    const auto result = control_.RunCommand(kCmdGraphOriginCurrentPosition);
    EXPECT_TRUE(result.originChanged);
    EXPECT_EQ(doc_.Store().TimeOrigin(), t);
    // Times count from the new origin, so the marker at 2000000 becomes 2000000 - t. The listener
    // makes this shift, which is why it must be registered before the command runs.
    EXPECT_EQ(control_.Markers().at.markerO, 2000000 - t);
    EXPECT_EQ(XOf(control_.Markers().at.markerO), xo);  // the picture does not move
    EXPECT_TRUE(doc_.modified);
    control_.RunCommand(kCmdGraphOriginAbsolute);
    EXPECT_EQ(doc_.Store().TimeOrigin(), 0);
    // Going back to the absolute origin shifts by the opposite amount and restores the marker
    // exactly.
    EXPECT_EQ(control_.Markers().at.markerO, 2000000);
}

TEST_F(GraphControllerTest, MarkersFarOutsideTheCaptureStayFinite)
{
    OpenSteady();
    // The distance between these two does not fit into 64 bits, and neither does their distance to
    // the view. Times must be limited before they are subtracted or turned into columns.
    control_.SetMarkers({INT64_MIN, INT64_MAX});
    for (int x : {0, G().plotLeft, G().plotLeft + 10, G().PlotRight(), 5000})
        control_.MouseMove(x, G().plotTop + 3);
    RecordingPainter painter = Overlay();
    EXPECT_NE(painter.TextCall(" << O "), nullptr);
    EXPECT_NE(painter.TextCall(" X  >>"), nullptr);
    // Only the start of the line is compared, since the point is that a text is produced at all.
    EXPECT_NE(MeasurementLines(doc_.Store(), control_.Markers().at, true, false, model_.Settings())[0].text.find(
                  "O to X :"),
              std::string::npos);
}

TEST_F(GraphControllerTest, PanningFarPastTheDataStaysOrderedAndPaints)
{
    OpenSteady();
    model_.State().timeScale = GraphViewState::kTimeScaleMin;
    const int32_t y = G().plotTop + 5;
    // Each drag moves the view by more than 100000 columns at the coarsest scale. Added up without
    // a limit, 2000 of them could run the times out of range and break the order of the window.
    for (int i = 0; i < 2000; ++i) {
        control_.LeftPress(G().plotLeft, y);
        control_.MouseMove(G().PlotRight() + 100000, y + 100000);
        control_.LeftRelease();
    }
    EXPECT_TRUE(Finite());
    RecordingPainter painter;
    model_.Paint(painter, nullptr);
    control_.PaintOverlay(painter);
    // Twice as many drags the other way undo the first series and carry the view far past the end
    // of the data.
    for (int i = 0; i < 4000; ++i) {
        control_.LeftPress(G().PlotRight(), y);
        control_.MouseMove(G().plotLeft - 100000, y - 100000);
        control_.LeftRelease();
    }
    EXPECT_TRUE(Finite());
    model_.Paint(painter, nullptr);
    control_.PaintOverlay(painter);
    // Far after the data: scrolling on is refused, scrolling back is not.
    EXPECT_GT(S().viewCentre, S().dataLast);
    EXPECT_FALSE(ScrollRight(model_));
    EXPECT_TRUE(ScrollLeft(model_));
}

TEST_F(GraphControllerTest, WithoutADocumentNothingRuns)
{
    // This controller has the model but no document attached, so commands, painting and double
    // clicks must each cope with that themselves.
    GraphController control(model_);
    EXPECT_FALSE(control.CommandEnabled(kCmdGraphOriginAbsolute));
    EXPECT_FALSE(control.RunCommand(kCmdGraphOriginAbsolute).ran);
    control.MouseMove(300, 300);
    RecordingPainter painter;
    control.PaintOverlay(painter);
    // Not even the measurement band is painted, which an attached but empty document does get.
    EXPECT_TRUE(painter.calls.empty());
    GraphRepaint repaint;
    EXPECT_FALSE(control.DoubleClick(300, repaint).has_value());
}

}  // namespace
}  // namespace kovaro::testing
