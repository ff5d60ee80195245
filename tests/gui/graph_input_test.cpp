// The graph view driven by mouse, wheel and key events as the window system
// delivers them: drag, wheel, right-drag zoom, the context menu, the markers
// and their saving, the buttons, and the links between graph and list.
#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "app/qt/graph_commands.h"
#include "graph/graph_context_menu.h"
#include "graph/graph_hit_test.h"
#include "graph/qt/dockable_graph.h"
#include "graph/qt/graph_button_bar.h"
#include "graph/qt/graph_view.h"
#include "tests/gui/gui_fixture.h"
#include "views/qt/kv_log_view.h"

namespace kovaro::testing {
namespace {

// Opens a record in a floating graph pane of known size and offers helpers that send events
// straight to the view. Positions are derived from the current geometry, so the tests do not
// depend on the width of the margins.
class GraphInputTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The base class comes first: the frame, application and temporary folder used below are
        // set up there.
        FrameTest::SetUp();
        path_ = Simulate("spr", "spr.kvr");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs on an
        // empty graph.
        ASSERT_TRUE(frame_->OpenDocument(path_));
        frame_->show();
        // Floating, so that the view takes the size asked for.
        CDockableGraph& pane = frame_->Graph().Pane();
        pane.setFloating(true);
        pane.resize(1400, 760);
        // Delivers the pending resize before Render(), which would otherwise lay out the old size.
        QApplication::processEvents();
        View().Render();  // lays the view out as a paint does
        // Fitted after the layout, so the scale matches the plot's final width.
        View().Model().FitTime();
    }
    CGraphView& View() { return frame_->Graph().View(); }
    // Refers to the live state, which changes with each command. Tests that need an earlier value
    // copy it first.
    const GraphViewState& S() { return View().Model().State(); }
    const GraphGeometry& G() { return View().Model().Geometry(); }

    // button is the one that changed, or NoButton for a move; held is the set still down after the
    // event. sendEvent() returns after the view has handled it, so the state can be checked at
    // once.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), View().mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }
    // Goes through the midpoint, so the view sees two moves and has to add up its steps correctly.
    void Drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, button, button);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // The delta is Qt's angle delta, where 120 is one notch of a common wheel. Passing a held
    // button here does not press it; that takes a separate Mouse() call.
    void Wheel(QPoint at, int delta, Qt::MouseButtons held = Qt::NoButton)
    {
        QWheelEvent event(QPointF(at), View().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), held,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View(), &event);
    }
    // Looks for a visible menu because hidden menus may still be children of the view. Null means
    // that no menu is open.
    QMenu* OpenMenu()
    {
        for (QMenu* menu : View().findChildren<QMenu*>(QStringLiteral("Graph"), Qt::FindDirectChildrenOnly))
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    // findChildren() searches recursively, so entries of submenus are found as well. The command
    // number is read from the action's data.
    QAction* MenuAction(QMenu* menu, int command)
    {
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->data().toInt() == command)
                return a;
        return nullptr;
    }
    QPoint PlotPoint(int dx, int dy) { return QPoint(G().plotLeft + dx, G().plotTop + dy); }

    QString path_;
};

// Checks panning in both forms, then the wheel as a zoom while the right button is down.
TEST_F(GraphInputTest, LeftDragPansAndWheelScrolls)
{
    const GraphViewState before = S();
    Drag(Qt::LeftButton, PlotPoint(600, 300), PlotPoint(500, 300));
    EXPECT_GT(S().viewCentre, before.viewCentre);
    // Dragging 100 pixels to the left moves the centre to a later time by 100 / timeScale, as the
    // scale counts pixels per time unit. Two pixels of rounding are allowed.
    EXPECT_NEAR(double(S().viewCentre - before.viewCentre), 100.0 / S().timeScale, 2.0 / S().timeScale);
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);

    const int64_t centre = S().viewCentre;
    Wheel(PlotPoint(600, 300), -120);
    EXPECT_LT(S().viewCentre, centre);
    // One notch back must restore the centre exactly, so both directions use the same step.
    Wheel(PlotPoint(600, 300), 120);
    EXPECT_EQ(S().viewCentre, centre);
    // With the right button held the wheel zooms the time axis.
    const float scale = S().timeScale;
    Wheel(PlotPoint(600, 300), 120, Qt::RightButton);
    EXPECT_EQ(S().timeScale, scale);  // the button was never pressed on the view
    Mouse(QEvent::MouseButtonPress, PlotPoint(600, 300), Qt::RightButton, Qt::RightButton);
    Wheel(PlotPoint(600, 300), 120, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, PlotPoint(600, 300), Qt::RightButton, Qt::NoButton);
    // One notch multiplies the time scale by 1.2. Having zoomed, the release that follows must not
    // open the context menu.
    EXPECT_FLOAT_EQ(S().timeScale, scale * 1.2f);
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(GraphInputTest, KeysScrollZoomAndFit)
{
    View().setFocus();
    const GraphViewState fitted = S();
    QTest::keyClick(&View(), Qt::Key_PageUp);
    EXPECT_FLOAT_EQ(S().timeScale, fitted.timeScale * 1.2f);
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_LT(S().viewCentre, fitted.viewCentre);
    QTest::keyClick(&View(), Qt::Key_Up);
    // One step is a fortieth of the plot's height: 10 pixels for a plot of 400.
    EXPECT_EQ(S().voltOffset, fitted.voltOffset + G().plotHeight / 40);
    QTest::keyClick(&View(), Qt::Key_Home);
    // Compared exactly, since Home fits the view anew and does not undo the 1.2 step. The voltage
    // offset returns with it.
    EXPECT_EQ(S().timeScale, fitted.timeScale);
    EXPECT_EQ(S().voltOffset, fitted.voltOffset);
}

// The right button has two meanings, told apart by movement: a drag zooms both axes and opens no
// menu, while a press and release at one point opens it.
TEST_F(GraphInputTest, RightDragZoomsAndAPlainRightClickOpensTheMenu)
{
    const GraphViewState before = S();
    Drag(Qt::RightButton, PlotPoint(200, 100), PlotPoint(400, 300));
    EXPECT_GT(S().timeScale, before.timeScale);
    EXPECT_NE(S().voltScale, before.voltScale);
    EXPECT_EQ(OpenMenu(), nullptr);

    const QPoint at = PlotPoint(300, 200);
    Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* setO = MenuAction(menu, kCmdGraphSetMarkerO);
    ASSERT_NE(setO, nullptr);
    EXPECT_EQ(setO->text(), QStringLiteral("Set Marker O"));
    EXPECT_TRUE(setO->isEnabled());
    EXPECT_TRUE(MenuAction(menu, kCmdGraphEnableVoltage)->isChecked());
    EXPECT_FALSE(MenuAction(menu, kCmdGraphEnableCursor)->isChecked());
    // Cleared first, so that the check below proves that setting the marker marks the document as
    // modified.
    app_->Doc().modified = false;
    setO->trigger();
    // Hidden by hand, because OpenMenu() returns the first visible menu and could otherwise find
    // this one again.
    menu->hide();
    // The marker takes the time under the point where the button was pressed, not a later pointer
    // position.
    EXPECT_EQ(View().Controller().Markers().at.markerO, TimeAtX(S(), G(), at.x()));
    EXPECT_TRUE(app_->Doc().modified);
    EXPECT_TRUE(app_->Doc().markersChanged);

    // A press outside the plot leaves the marker items disabled.
    Mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(MenuAction(menu, kCmdGraphSetMarkerX)->isEnabled());
    // Commands that need no position still work from a menu opened outside the plot.
    MenuAction(menu, kCmdGraphEnableCurrent)->trigger();
    menu->hide();
    EXPECT_FALSE(S().showCurrGraph);
    // Fails just when the button is visible while the watt graph is off. With the watt graph on,
    // the button may stay.
    EXPECT_FALSE(View().Buttons().Button(kBtnCurrZoomIn)->isVisibleTo(&View()) && !S().showWattGraph);
}

TEST_F(GraphInputTest, MarkersAreDraggedSavedAndReadBack)
{
    const int32_t x = G().plotLeft + 400;
    // The second marker stands 300 pixels away, so dragging the first by 100 does not reach it.
    View().Controller().SetMarkers({TimeAtX(S(), G(), x), TimeAtX(S(), G(), x + 300)});
    // Hovering comes before the press. Three pixels beside the line still counts as on the marker.
    Mouse(QEvent::MouseMove, QPoint(x + 3, G().plotTop + 50), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(View().Controller().Markers().oHot);
    Mouse(QEvent::MouseButtonPress, QPoint(x + 3, G().plotTop + 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(View().cursor().shape(), Qt::SizeHorCursor);
    const int64_t centre = S().viewCentre;
    Mouse(QEvent::MouseMove, QPoint(x + 100, G().plotTop + 50), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(x + 100, G().plotTop + 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(S().viewCentre, centre);  // the marker moved, not the view
    const GraphMarkers moved = View().Controller().Markers().at;
    // The marker lands under the pointer at x + 100; the three pixels by which it was grabbed off
    // centre are not kept.
    EXPECT_EQ(moved.markerO, TimeAtX(S(), G(), x + 100));

    const QString copy = dir_.path() + "/copy.kvr";
    dialogs_.saveName = copy;
    ASSERT_TRUE(frame_->FileSaveAs());
    EXPECT_FALSE(app_->Doc().modified);
    ASSERT_TRUE(frame_->OpenDocument(path_));
    // The original file must show another position first. Otherwise the checks on the copy could
    // pass with markers left over in memory.
    EXPECT_NE(View().Controller().Markers().at.markerO, moved.markerO);
    ASSERT_TRUE(frame_->OpenDocument(copy));
    EXPECT_EQ(View().Controller().Markers().at.markerO, moved.markerO);
    EXPECT_EQ(View().Controller().Markers().at.markerX, moved.markerX);
}

// Clicks real button widgets and checks that the view's state, the buttons' pictures and their
// visibility follow.
TEST_F(GraphInputTest, ButtonsRunTheirCommands)
{
    QAbstractButton* zoomIn = View().Buttons().Button(kBtnTimeZoomIn);
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_TRUE(zoomIn->isVisibleTo(&View()));
    // Placed from the middle of the plot and the lower edge of the window: plotLeft 60, plotWidth
    // 1200 and windowHeight 760 would give x = 60 + 600 + 136 = 796 and y = 696.
    EXPECT_EQ(zoomIn->geometry(), QRect(G().plotLeft + G().plotWidth / 2 + 136, G().windowHeight - 64, 64, 64));
    const float scale = S().timeScale;
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_FLOAT_EQ(S().timeScale, scale * 1.2f);
    EXPECT_FALSE(View().Buttons().SmallButtons());

    auto* vbus = static_cast<GraphImageButton*>(View().Buttons().Button(kBtnVbusVolt));
    EXPECT_EQ(vbus->PictureName(), QStringLiteral("vbus_voltage_on"));
    // Switching the voltage graph off also changes the VBUS button's picture and hides the fit
    // button, which has nothing to fit.
    QTest::mouseClick(View().Buttons().Button(kBtnVoltGraph), Qt::LeftButton);
    EXPECT_FALSE(S().showVoltGraph);
    EXPECT_EQ(vbus->PictureName(), QStringLiteral("vbus_voltage_off"));
    EXPECT_FALSE(View().Buttons().Button(kBtnVoltFit)->isVisibleTo(&View()));

    // A low pane takes the small pictures.
    frame_->Graph().Pane().resize(1400, 300);
    QApplication::processEvents();
    View().Render();
    QApplication::processEvents();
    EXPECT_TRUE(View().Buttons().SmallButtons());
    // The small picture keeps the off state chosen before the resize, so size and state are
    // combined in the name.
    EXPECT_EQ(vbus->PictureName(), QStringLiteral("vbus_voltage_small_off"));
}

// Follows the link both ways for one packet: from its row to the graph's centre, then from the
// graph back to the row.
TEST_F(GraphInputTest, DoubleClicksLinkTheGraphAndTheList)
{
    const CCaptureStore& store = app_->Doc().Store();
    ASSERT_GT(store.PacketCount(), 3u);
    const CCCPacket& packet = *store.PacketAt(2);
    const int64_t t = store.DisplayTime(packet.relTimeUs);

    // A double click on a row centres the graph on its packet.
    CKvLogView& list = frame_->LogView();
    // The row is looked up by packet index, because a position in the store need not be the row in
    // the list.
    const int row = list.Model().FindRowByIndex(packet.index);
    ASSERT_GE(row, 0);
    const QRect cell = list.visualRect(list.model()->index(row, 1));
    // Clicks go to the viewport, where Qt's item views receive their mouse events; visualRect()
    // gives coordinates in it too.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(list.Model().selectedRow(), row);
    EXPECT_EQ(S().viewCentre, t);

    // A double click on the graph selects the nearest message: the graph is centred on it now.
    frame_->LogView().SelectRow(0);
    // Row 0 was selected just before, so finding the old row selected again can only come from
    // this double click.
    const int32_t x = View().Model().XOf(t);
    Mouse(QEvent::MouseButtonDblClick, QPoint(x, G().pdRowTop + 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list.Model().selectedRow(), row);
}

// Runs commands through the frame's routing, where no click position exists and the graph's cursor
// supplies the time.
TEST_F(GraphInputTest, FrameRoutingTakesTheCursorAndTheOriginRebuildsTheList)
{
    GraphCommands& graph = frame_->Graph();
    graph.Run(kCmdGraphSetMarkerX);  // the cursor is off: nothing to take
    const int64_t x = View().Controller().Markers().at.markerX;
    View().RunContextCommand(kCmdGraphEnableCursor);
    // The move gives the enabled cursor a time, which the marker command then takes over
    // unchanged.
    Mouse(QEvent::MouseMove, PlotPoint(500, 100), Qt::NoButton, Qt::NoButton);
    graph.Run(kCmdGraphSetMarkerX);
    EXPECT_NE(View().Controller().Markers().at.markerX, x);
    EXPECT_EQ(View().Controller().Markers().at.markerX, View().Controller().Cursor().cursorTime);

    const CCaptureStore& store = app_->Doc().Store();
    const QString before = frame_->LogView().model()->index(0, 1).data().toString();
    // Copied before the command, because times shown by the graph are measured from the origin
    // that is about to change.
    const int64_t cursor = View().Controller().Cursor().cursorTime;
    graph.Run(kCmdGraphOriginCurrentPosition);
    EXPECT_EQ(store.TimeOrigin(), cursor);
    EXPECT_EQ(View().Controller().Markers().at.markerX, 0);  // marker X stood at the new origin
    EXPECT_NE(frame_->LogView().model()->index(0, 1).data().toString(), before);
    // Returning to the absolute origin sets it to 0 and must bring back the exact text the list
    // showed at first.
    graph.Run(kCmdGraphOriginAbsolute);
    EXPECT_EQ(store.TimeOrigin(), 0);
    EXPECT_EQ(frame_->LogView().model()->index(0, 1).data().toString(), before);
}

}  // namespace
}  // namespace kovaro::testing
