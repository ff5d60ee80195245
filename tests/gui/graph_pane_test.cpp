// The Graph pane in the frame: F7 and the Graph menu, their checked and
// enabled states, the settings they write and the picture of a capture.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>

#include "app/frame_layout.h"
#include "app/qt/graph_commands.h"
#include "graph/qt/color_cfg_dlg.h"
#include "graph/qt/dockable_graph.h"
#include "graph/qt/graph_button_bar.h"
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

TEST_F(GraphPaneTest, DrawingSettingsOkStoresTheKeysAndRecoloursTheGraph)
{
    CGraphView& view = frame_->Graph().View();
    const QColor chosen(10, 200, 30);
    int chooserCalls = 0;
    dialogs_.onDialog = [&](QDialog& dialog) {
        auto* dlg = dynamic_cast<CColorCfgDlg*>(&dialog);
        if (!dlg)
            return false;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Graph Drawing Setting"));
        dlg->SetColourChooser([&](QWidget*, const QColor& initial) -> std::optional<QColor> {
            ++chooserCalls;
            EXPECT_EQ(initial, QColor(0, 255, 255));  // CC1 current's colour as the dialog opened
            return chosen;
        });
        static_cast<QPushButton*>(dlg->ColourButton("CC1 Current"))->click();
        // The hidden row of the colour around the plot is there but not shown.
        EXPECT_TRUE(dlg->ColourButton("Graph")->isHidden());
        const auto widths = dlg->findChildren<QComboBox*>();
        EXPECT_EQ(widths.size(), int(kCurveCount));
        return true;
    };
    frame_->Graph().Run(kCmdGraphDrawingSettings);
    EXPECT_EQ(dialogs_.dialogsShown.back(), QStringLiteral("356"));
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(section_.ReadInteger("ColorCC1Curr"), int64_t(RgbColour(10, 200, 30)));
    EXPECT_EQ(section_.ReadInteger("VBusVolBold"), 3);
    EXPECT_EQ(view.Model().Settings().Of(GraphColour::CC1Curr), RgbColour(10, 200, 30));

    // Cancel stores nothing and leaves the graph as it was.
    dialogs_.onDialog = [&](QDialog& dialog) {
        if (auto* dlg = dynamic_cast<CColorCfgDlg*>(&dialog)) {
            dlg->SetColourChooser([](QWidget*, const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); });
            static_cast<QPushButton*>(dlg->ColourButton("VBUS Voltage"))->click();
        }
        return false;
    };
    frame_->Graph().Run(kCmdGraphDrawingSettings);
    EXPECT_EQ(section_.ReadInteger("ColorVBusVol"), 255);
    EXPECT_EQ(view.Model().Settings().Of(GraphColour::VBusVol), RgbColour(255, 0, 0));
}

TEST_F(GraphPaneTest, DefaultsButtonResetsTheDialogButNotTheStore)
{
    section_.WriteInteger("ColorMarkerO", 5);
    section_.WriteInteger("CC2VolBold", 9);
    CColorCfgDlg dlg(ColorCfgModel::Load(section_));
    auto* cc2 = dlg.findChildren<QComboBox*>().value(2);
    ASSERT_NE(cc2, nullptr);
    EXPECT_EQ(cc2->currentIndex(), -1);  // a stored width out of range: no item selected
    EXPECT_EQ(dlg.Model().ColourOf(GraphColour::MarkerO), 5u);
    dlg.findChild<QPushButton*>(QStringLiteral("Set Default Settings"))->click();
    EXPECT_EQ(cc2->currentIndex(), 0);
    EXPECT_EQ(dlg.Model().WidthItem(CurveId::Cc2Volt), 0);
    EXPECT_EQ(dlg.Model().ColourOf(GraphColour::MarkerO), RgbColour(200, 200, 200));
    EXPECT_FALSE(dlg.Model().On(GraphSwitch::WattAxis));
    cc2->setCurrentIndex(4);
    EXPECT_EQ(dlg.Model().WidthItem(CurveId::Cc2Volt), 4);
    EXPECT_EQ(section_.ReadInteger("ColorMarkerO"), 5);
}

TEST_F(GraphPaneTest, TheToolbarCarriesTheGraphTogglesBeforeTheRecordSettings)
{
    QList<int> ids;
    for (QAction* action : frame_->StandardToolBar()->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    const QList<int> expected = {kCmdMessageAutoScroll, 0, kCmdShowGraph, kCmdGraphShowPoints,
                                 kCmdGraphShowPdPackets, kCmdGraphAutoScroll, 0, kCmdRecordSettings};
    const qsizetype at = ids.indexOf(kCmdMessageAutoScroll);
    ASSERT_GE(at, 0);
    EXPECT_EQ(ids.mid(at, expected.size()), expected);
    for (int id : {kCmdShowGraph, kCmdGraphShowPoints, kCmdGraphShowPdPackets, kCmdGraphAutoScroll}) {
        EXPECT_FALSE(frame_->Graph().Action(id)->icon().isNull()) << id;
        EXPECT_FALSE(frame_->Graph().Action(id)->icon().pixmap(16, 16).isNull()) << id;
    }
}

// At the default 1200 x 700 the rows above the pane at their ideal heights
// left the plot about 140 pixels; the detail row gives way to its minimum.
TEST_F(GraphPaneTest, AtTheDefaultSizeTheDetailRowGivesWayToTheGraph)
{
    frame_->show();
    QApplication::processEvents();
    ASSERT_EQ(frame_->height(), 700);
    const int detail = frame_->DetailSplitter().height();
    EXPECT_GE(detail, FrameLayout::kDetailRowMinHeight);
    EXPECT_LT(detail, FrameLayout::kDetailRowIdealHeight);
    const QList<int> rows = frame_->MainSplitter().sizes();
    EXPECT_GE(rows.value(1), FrameLayout::kMinListRowHeight);
    CGraphView& view = frame_->Graph().View();
    view.Model().Layout();
    EXPECT_GE(view.Model().Geometry().plotHeight, 160);
}

TEST_F(GraphPaneTest, ToggledStatesAreStoredAtOnce)
{
    frame_->show();
    GraphCommands& graph = frame_->Graph();
    const struct {
        int command;
        const char* key;
    } toggles[] = {{kCmdGraphShowPoints, "GraphShowPlots"},
                   {kCmdGraphShowPdPackets, "GraphShowPDPackets"},
                   {kCmdGraphAutoScroll, "GraphAutoScroll"}};
    for (const auto& t : toggles) {
        graph.Action(t.command)->trigger();
        const bool on = graph.Action(t.command)->isChecked();
        EXPECT_EQ(section_.ReadInteger(t.key), on ? 1 : 0) << t.key;
        graph.Action(t.command)->trigger();
        EXPECT_EQ(section_.ReadInteger(t.key), on ? 0 : 1) << t.key;
    }
    // The graph's own switches too, though the view lives on.
    graph.View().Buttons().Button(kBtnCurrGraph)->click();
    EXPECT_FALSE(graph.View().Model().State().showCurrGraph);
    EXPECT_EQ(section_.ReadInteger("EnableGraphCurrent"), 0);
    EXPECT_FALSE(section_.Contains("EnableGraphVoltage"));
    graph.View().Buttons().Button(kBtnCurrGraph)->click();
    EXPECT_EQ(section_.ReadInteger("EnableGraphCurrent"), 1);
}

}  // namespace
}  // namespace kovaro::testing
