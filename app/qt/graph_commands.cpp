#include "app/qt/graph_commands.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/command_table.h"
#include "app/frame_layout.h"
#include "app/qt/frame_dialogs.h"
#include "app/qt/kv_app.h"
#include "graph/color_cfg_model.h"
#include "graph/graph_context_menu.h"
#include "graph/qt/color_cfg_dlg.h"
#include "graph/qt/dockable_graph.h"
#include "graph/qt/graph_view.h"

namespace kovaro {

namespace {

struct GraphMenuItem {
    int id;
    const char* label;
    const char* shortcut;
    bool separatorBefore;
    bool checkable;
};

constexpr GraphMenuItem kGraphMenu[] = {
    {kCmdShowGraph, "&Show Graph", "F7", false, true},
    {kCmdGraphShowPoints, "Show Measuring &Points", "", true, true},
    {kCmdGraphShowPdPackets, "Show PD Packets", "", false, true},
    {kCmdGraphAutoScroll, "&Auto Scroll", "", true, true},
    {kCmdGraphFontSettings, "Font Settings", "", false, false},
    {kCmdGraphDrawingSettings, "Graph Drawing Settings", "", false, false},
};

// The picture of each toggle on the toolbar (resources/icons).
struct GraphToolbarIcon {
    int id;
    const char* file;
};
constexpr GraphToolbarIcon kToolbarIcons[] = {
    {kCmdShowGraph, ":/icons/show_graph.svg"},
    {kCmdGraphShowPoints, ":/icons/graph_points.svg"},
    {kCmdGraphShowPdPackets, ":/icons/graph_pd_packets.svg"},
    {kCmdGraphAutoScroll, ":/icons/graph_auto_scroll.svg"},
};

}  // namespace

GraphCommands::GraphCommands(QMainWindow& frame, CKvApp& app, FrameDialogs& dialogs)
    : QObject(&frame), app_(app), dialogs_(dialogs)
{
    auto* view = new CGraphView(app_.SettingsSection(), FontFromDescription(app_.Settings().graphFont));
    pane_ = new CDockableGraph(view, &frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, pane_);
    BuildMenu(frame);
    connect(pane_, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandUi(); });
    connect(view, &CGraphView::packetChosen, this, &GraphCommands::packetChosen);
    connect(view, &CGraphView::timeOriginChanged, this, &GraphCommands::timeOriginChanged);
    app_.Session().SetGraphMarkersSource([this] { return View().Controller().Markers().at; });
    Attach();
}

GraphCommands::~GraphCommands() { app_.Session().SetGraphMarkersSource(nullptr); }

CGraphView& GraphCommands::View() { return pane_->View(); }

QAction* GraphCommands::Action(int command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void GraphCommands::BuildMenu(QMainWindow& frame)
{
    // The Graph popup follows "PD Message" in the menu bar.
    QMenuBar* bar = frame.menuBar();
    QMenu* menu = new QMenu(QStringLiteral("&Graph"), bar);
    QAction* before = nullptr;
    const QList<QAction*> popups = bar->actions();
    for (qsizetype i = 0; i < popups.size(); ++i)
        if (popups[i]->text() == QStringLiteral("PD &Message") && i + 1 < popups.size())
            before = popups[i + 1];
    bar->insertMenu(before, menu);

    for (const GraphMenuItem& item : kGraphMenu) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction* action = new QAction(QString::fromUtf8(item.label), &frame);
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
        action->setCheckable(item.checkable);
        if (const auto prompt = PromptOf(item.id)) {
            action->setStatusTip(QString::fromStdString(prompt->prompt));
            action->setToolTip(QString::fromStdString(prompt->tooltip));
        }
        action->setData(item.id);
        for (const GraphToolbarIcon& icon : kToolbarIcons)
            if (icon.id == item.id)
                action->setIcon(QIcon(QString::fromUtf8(icon.file)));
        action->setIconVisibleInMenu(false);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        menu->addAction(action);
        frame.addAction(action);
        actions_[item.id] = action;
    }
    UpdateCommandUi();
}

void GraphCommands::FitPaneHeight(QMainWindow& frame, int rowsIdeal, int rowsLeast)
{
    int bars = frame.menuBar()->sizeHint().height() + frame.statusBar()->sizeHint().height();
    for (const QToolBar* toolBar : frame.findChildren<QToolBar*>())
        bars += toolBar->sizeHint().height();
    frame.resizeDocks({pane_}, {GraphPaneHeight(frame.height(), frame.height() - bars, rowsIdeal, rowsLeast)},
                      Qt::Vertical);
}

void GraphCommands::AddToToolBar(QToolBar& bar)
{
    QAction* before = nullptr;
    for (QAction* action : bar.actions())
        if (action->data().toInt() == kCmdRecordSettings)
            before = action;
    for (const GraphToolbarIcon& icon : kToolbarIcons)
        bar.insertAction(before, actions_.at(icon.id));
    bar.insertSeparator(before);
}

void GraphCommands::UpdateCommandUi()
{
    const AppSettings& s = app_.Settings();
    const bool visible = !pane_->isHidden();
    actions_.at(kCmdShowGraph)->setChecked(visible);
    actions_.at(kCmdGraphShowPoints)->setChecked(s.graphShowPlots);
    actions_.at(kCmdGraphShowPdPackets)->setChecked(s.graphShowPdPackets);
    actions_.at(kCmdGraphAutoScroll)->setChecked(s.graphAutoScroll);
    for (int id : {kCmdGraphShowPoints, kCmdGraphShowPdPackets, kCmdGraphAutoScroll})
        actions_.at(id)->setEnabled(visible);
}

void GraphCommands::Run(int command)
{
    AppSettings& s = app_.Settings();
    const bool visible = !pane_->isHidden();
    switch (command) {
    case kCmdShowGraph:
        pane_->setVisible(!visible);
        break;
    case kCmdGraphShowPoints:
        if (!visible)
            return;
        s.graphShowPlots = !s.graphShowPlots;
        app_.SaveFlag(&AppSettings::graphShowPlots);
        View().SetShowPoints(s.graphShowPlots);
        break;
    case kCmdGraphShowPdPackets:
        if (!visible)
            return;
        s.graphShowPdPackets = !s.graphShowPdPackets;
        app_.SaveFlag(&AppSettings::graphShowPdPackets);
        View().SetShowPdRow(s.graphShowPdPackets);
        break;
    case kCmdGraphAutoScroll:
        if (!visible)
            return;
        s.graphAutoScroll = !s.graphAutoScroll;
        app_.SaveFlag(&AppSettings::graphAutoScroll);
        break;
    case kCmdGraphSetMarkerO:
    case kCmdGraphSetMarkerX:
    case kCmdGraphOriginAbsolute:
    case kCmdGraphOriginCurrentPosition:
        // The graph's menu commands that reach the frame act on the docked graph at its cursor.
        View().RunFrameCommand(command);
        return;
    case kCmdGraphFontSettings:
        if (const auto font = dialogs_.ChooseFont(pane_->parentWidget(), FontFromDescription(s.graphFont))) {
            View().SetGraphFont(*font);
            s.graphFont = DescriptionFromFont(*font);
        }
        break;
    case kCmdGraphDrawingSettings: {
        CColorCfgDlg dialog(ColorCfgModel::Load(app_.SettingsSection()), pane_->parentWidget());
        if (dialogs_.RunDialog(pane_->parentWidget(), dialog)) {
            dialog.Model().Save(app_.SettingsSection());
            View().ReloadDrawingSettings();
        }
        break;
    }
    default:
        return;
    }
    UpdateCommandUi();
}

void GraphCommands::Attach()
{
    const AppSettings& s = app_.Settings();
    attachedGeneration_ = app_.Doc().Store().SampleGeneration();
    View().AttachDocument(&app_.Doc(), s.vbusCurrDirReverse, s.graphShowPdPackets, s.graphShowPlots);
}

void GraphCommands::OnDocumentUpdate()
{
    const CCaptureStore& store = app_.Doc().Store();
    if (store.SampleGeneration() != attachedGeneration_) {
        Attach();
        return;
    }
    // Following first: it refits the graphs whose ranges grew, which the
    // update's fresh ranges would hide from it.
    if (app_.Settings().graphAutoScroll && store.SampleCount() != 0)
        View().FollowLive(store.DisplayTime(store.SampleAt(store.SampleCount() - 1)->relTimeUs));
    View().OnUpdate();
}

void GraphCommands::OnPacketSelected(const CCCPacket* packet) { View().SetSelectedPacket(packet); }

}  // namespace kovaro
