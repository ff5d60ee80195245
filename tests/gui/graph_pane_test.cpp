// The Graph pane in the frame: F7 and the Graph menu, their checked and
// enabled states, the settings they write and the picture of a capture.
#include <QAction>
#include <QImage>

#include "app/qt/graph_commands.h"
#include "graph/qt/dockable_graph.h"
#include "graph/qt/graph_view.h"
#include "graph/qt/qt_graph_painter.h"
#include "tests/gui/gui_fixture.h"
#include "views/qt/kv_log_view.h"

namespace kovaro::testing {
namespace {

class GraphPaneTest : public FrameTest {};

TEST_F(GraphPaneTest, ShowGraphTogglesThePaneAndTheItemsThatNeedIt)
{
    frame_->show();
    GraphCommands& graph = frame_->Graph();
    EXPECT_EQ(graph.Pane().windowTitle(), QStringLiteral("Graph"));
    EXPECT_EQ(graph.Action(kCmdShowGraph)->shortcut(), QKeySequence(Qt::Key_F7));
    ASSERT_TRUE(graph.Action(kCmdShowGraph)->isChecked());
    EXPECT_TRUE(graph.Action(kCmdGraphShowPoints)->isEnabled());

    graph.Action(kCmdShowGraph)->trigger();
    EXPECT_TRUE(graph.Pane().isHidden());
    EXPECT_FALSE(graph.Action(kCmdShowGraph)->isChecked());
    for (int id : {kCmdGraphShowPoints, kCmdGraphShowPdPackets, kCmdGraphAutoScroll})
        EXPECT_FALSE(graph.Action(id)->isEnabled()) << id;

    graph.Action(kCmdShowGraph)->trigger();
    EXPECT_FALSE(graph.Pane().isHidden());
    const bool before = app_->Settings().graphShowPdPackets;
    graph.Action(kCmdGraphShowPdPackets)->trigger();
    EXPECT_EQ(app_->Settings().graphShowPdPackets, !before);
    EXPECT_EQ(graph.View().Model().State().showPdRow, !before);
    EXPECT_EQ(graph.Action(kCmdGraphShowPdPackets)->isChecked(), !before);
}

TEST_F(GraphPaneTest, AnOpenedCaptureIsDrawnAndTheSelectedRowMarked)
{
    const auto path = std::filesystem::path(dir_.path().toStdString()) / "spr.kvr";
    ASSERT_TRUE(SimulateCapture(path, "spr"));
    ASSERT_TRUE(frame_->OpenDocument(QString::fromStdString(path.string())));
    CGraphView& view = frame_->Graph().View();
    view.resize(1200, 600);
    ASSERT_EQ(view.Model().Store(), &app_->Doc().Store());
    EXPECT_GT(view.Model().State().dataLast, view.Model().State().dataFirst);
    const QImage image = view.Render();
    const QColor vbus = ToQColor(view.Model().Settings().Of(GraphColour::VBusVol));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += QColor(image.pixel(x, y)) == vbus;
    EXPECT_GT(red, 100);

    frame_->LogView().SelectRow(0);
    const QImage marked = view.Render();
    EXPECT_NE(marked, image);
}

}  // namespace
}  // namespace kovaro::testing
