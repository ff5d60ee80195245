#include "app/qt/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/frame_layout.h"
#include "app/qt/export_commands.h"
#include "app/qt/find_filter_commands.h"
#include "app/qt/frame_dialogs.h"
#include "app/qt/graph_commands.h"
#include "app/qt/kv_app.h"
#include "app/qt/pane_cycle.h"
#include "app/qt/splitter_first_size.h"
#include "views/qt/text_measure.h"
#include "app/qt/live_capture.h"
#include "device/device_link.h"
#include "graph/qt/graph_view.h"
#include "views/qt/kv_ctrl_view.h"
#include "views/qt/kv_log_view.h"
#include "views/qt/packet_list_view.h"
#include "views/qt/packet_tree_view.h"
#include "views/qt/svg_image.h"

namespace kovaro {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QIcon ToolbarIcon(QStyle* style, int command)
{
    switch (command) {
    case kCmdFileNew:
        return style->standardIcon(QStyle::SP_FileIcon);
    case kCmdFileOpen:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case kCmdFileSaveAs:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case kCmdFileExport:
        return SvgIcon(QStringLiteral("export"));
    case kCmdMessageAutoScroll:
        return style->standardIcon(QStyle::SP_ArrowDown);
    case kCmdRecordRun:
        return SvgIcon(QStringLiteral("run"));
    case kCmdRecordStop:
        return SvgIcon(QStringLiteral("pause"));
    case kCmdRecordClear:
        return SvgIcon(QStringLiteral("clear"));
    case kCmdRecordSettings:
        return SvgIcon(QStringLiteral("record_settings"));
    case kCmdRecordFileSettings:
        return SvgIcon(QStringLiteral("record_file_settings"));
    case kCmdAbout:
        return SvgIcon(QStringLiteral("about"));
    default:
        return FindFilterIcon(command);
    }
}

// The tree's width before the user chose one: its longest node text fits.
int DefaultTreeWidth(const QTreeView& tree)
{
    return FittedTreeWidth(MeasureIn(QFontMetrics(tree.font())), tree.indentation());
}

// The splitter's height with each row at its wanted height, or at the least
// its contents need.
int RowsHeight(const QSplitter& splitter, const QList<int>& wanted)
{
    int height = splitter.handleWidth() * std::max(int(splitter.count()) - 1, 0);
    for (int i = 0; i < splitter.count(); ++i)
        height += std::max(wanted.value(i), splitter.widget(i)->minimumSizeHint().height());
    return height;
}

}  // namespace

CMainFrame::CMainFrame(CKvApp& app, FrameDialogs& dialogs, std::unique_ptr<DeviceLink> link)
    : app_(app),
      dialogs_(dialogs),
      live_(std::make_unique<LiveCapture>(*this, app, dialogs, std::move(link))),
      idleText_(Q(kReadyText))
{
    AppSettings& settings = app_.Settings();
    setObjectName(Q(kWindowClassName));
    setAcceptDrops(true);

    logView_ = new CKvLogView(app_.Doc(), columnTable, settings.vbusCurrDirReverse);
    logView_->Model().SetStatusSink(this);
    logView_->SetMessageFunction([this](const QString& text) { dialogs_.ShowMessage(this, text); });
    findFilter_ = new FindFilterCommands(
        *logView_, settings.vbusCurrDirReverse, [this] { return &app_.Doc().Store().packetStats(); }, this);
    treeView_ = new CPDPacketTreeView;
    fieldListView_ = new CPDPacketListView;

    ctrlView_ = new CKvCtrlView;
    connect(ctrlView_, &CKvCtrlView::command, this, &CMainFrame::RunCommand);

    // Rows of the main splitter: the control panel, the message list, then
    // the tree beside the field list.
    mainSplitter_ = new QSplitter(Qt::Vertical, this);
    detailSplitter_ = new QSplitter(Qt::Horizontal);
    detailSplitter_->addWidget(treeView_);
    detailSplitter_->addWidget(fieldListView_);
    detailSplitter_->setMinimumHeight(FrameLayout::kDetailRowMinHeight);
    logView_->setMinimumHeight(FrameLayout::kMinListRowHeight);
    mainSplitter_->addWidget(ctrlView_);
    mainSplitter_->addWidget(findFilter_->ListPane());
    mainSplitter_->addWidget(detailSplitter_);
    mainSplitter_->setChildrenCollapsible(false);
    // A taller window shows more messages; the panel and the detail row keep their heights.
    mainSplitter_->setStretchFactor(0, 0);
    mainSplitter_->setStretchFactor(1, 1);
    mainSplitter_->setStretchFactor(2, 0);
    setCentralWidget(mainSplitter_);

    const FrameLayout layout = LayoutFromWindowBlock(settings.window);
    resize(layout.windowWidth, layout.windowHeight);
    const int ctrlHeight = CtrlRowHeight(settings.ctrlViewHeight, layout.windowHeight);
    mainSplitter_->setSizes({ctrlHeight, layout.listRowHeight, FrameLayout::kDetailRowIdealHeight});
    SplitterFirstSize::Apply(*mainSplitter_, {ctrlHeight, layout.listRowHeight});
    const int treeWidth = settings.windowStored ? layout.treeColumnWidth : DefaultTreeWidth(*treeView_);
    detailSplitter_->setSizes({treeWidth, std::max(1, layout.windowWidth - treeWidth)});

    export_ = new ExportCommands(*this, app_, dialogs_);
    BuildMenusAndToolBar();
    graph_ = new GraphCommands(*this, app_, dialogs_);
    graph_->AddToToolBar(*toolBar_);
    graph_->FitPaneHeight(
        *this, RowsHeight(*mainSplitter_, {ctrlHeight, layout.listRowHeight, FrameLayout::kDetailRowIdealHeight}),
        RowsHeight(*mainSplitter_, {ctrlHeight, layout.listRowHeight, FrameLayout::kDetailRowMinHeight}));
    statusBar()->showMessage(Q(kReadyText));

    if (const auto font = settings.window.ListFont())
        ApplyListFont(FontFromDescription(*font));

    connect(logView_, &CKvLogView::packetSelected, this, &CMainFrame::OnPacketSelected);
    connect(logView_, &CKvLogView::markersChanged, this, &CMainFrame::UpdateCommandUi);
    connect(logView_, &CKvLogView::columnSettingsRequested, this, [this] { RunCommand(kCmdColumnSettings); });
    connect(findFilter_, &FindFilterCommands::listRebuilt, this, &CMainFrame::UpdateCommandUi);
    connect(treeView_, &CPDPacketTreeView::selectionCodeChanged, this,
            [this](uint32_t code) { fieldListView_->Refill(treeView_->Model().Packet(), code); });
    app_.Session().SetDeleteContentsListener([this] { logView_->OnDeleteContents(); });
    ConnectGraphAndList();
    fieldListView_->setTabKeyNavigation(false);
    InstallPaneCycle(*this, {logView_, treeView_, fieldListView_});

    UpdateAllViews();
    UpdateTitle();
    live_->Start();
}

CMainFrame::~CMainFrame()
{
    // The reader finishes its file before the views go.
    live_.reset();
    app_.Session().SetDeleteContentsListener(nullptr);
}

void CMainFrame::BuildMenusAndToolBar()
{
    std::map<MenuPopup, QMenu*> popups;
    for (const CommandSpec& spec : MenuCommands())
        popups[spec.popup] = nullptr;
    popups[MenuPopup::View] = nullptr;
    for (auto& [popup, menu] : popups)
        menu = menuBar()->addMenu(QString::fromUtf8(PopupTitle(popup)));
    QMenu* view = popups.at(MenuPopup::View);
    fileMenu_ = popups.at(MenuPopup::File);
    for (const CommandSpec& spec : MenuCommands()) {
        QMenu* menu = popups.at(spec.popup);
        if (spec.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        QString label = QString::fromUtf8(spec.label);
        QAction* action = new QAction(label, this);
        if (*spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(spec.shortcut)));
        action->setCheckable(spec.checkable);
        if (const auto prompt = PromptOf(spec.id)) {
            action->setStatusTip(Q(prompt->prompt));
            action->setToolTip(Q(prompt->tooltip));
        }
        action->setIcon(ToolbarIcon(style(), spec.id));
        action->setIconVisibleInMenu(false);
        action->setData(spec.id);
        const int id = spec.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        menu->addAction(action);
        actions_[spec.id] = action;
    }

    toolBar_ = new QToolBar(QStringLiteral("Standard"), this);
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setIconSize(QSize(16, 16));
    for (int id : ToolbarCommands()) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.at(id));
    }
    addToolBar(toolBar_);

    QMenu* bars = view->addMenu(QStringLiteral("&Toolbars and Docking Windows"));
    bars->addAction(toolBar_->toggleViewAction());
    QAction* statusBarAction = view->addAction(QStringLiteral("&Status Bar"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles()
{
    for (QAction* a : recentActions_)
        delete a;
    recentActions_.clear();
    QAction* placeholder = actions_.at(kCmdRecentFile);
    const auto& paths = app_.Session().Recent().Paths();
    placeholder->setVisible(paths.empty());
    placeholder->setEnabled(false);
    for (size_t i = 0; i < paths.size(); ++i) {
        const QString path = QString::fromStdString(paths[i]);
        QAction* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), this);
        if (const auto prompt = PromptOf(kCmdRecentFile))
            action->setStatusTip(Q(prompt->prompt));
        connect(action, &QAction::triggered, this, [this, path] {
            if (SaveModified())
                OpenDocument(path);
        });
        fileMenu_->insertAction(placeholder, action);
        recentActions_.push_back(action);
    }
}

QAction* CMainFrame::Action(int command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

FrameState CMainFrame::State() const
{
    FrameState state{false, app_.Session().HasFile()};
    live_->FillState(state);
    state.exportWindowOpen = export_->ExportWindowOpen();
    return state;
}

void CMainFrame::UpdateCommandUi()
{
    const FrameState state = State();
    for (auto& [id, action] : actions_)
        if (id != kCmdRecentFile)
            action->setEnabled(CommandEnabled(id, state));
    actions_.at(kCmdMessageAutoScroll)->setChecked(app_.Settings().pdMessageAutoScroll);
    findFilter_->UpdateCommandUi(Action(kCmdDisableDisplayFilters));
    for (int id = kCmdCcInjectionFirst; id <= kCmdCcInjectionLast; ++id)
        actions_.at(id)->setChecked(live_->Checked(id));
    for (QAction* a : recentActions_)
        a->setEnabled(CommandEnabled(kCmdRecentFile, state));
    // The panel's buttons are the same commands as the menu's and follow them.
    ctrlView_->OnUpdate(live_->Connected(), live_->RecordingRunning(), app_.Doc().Store().SampleCount() > 0);
}

void CMainFrame::UpdateTitle() { setWindowTitle(QString::fromStdString(FrameTitle(app_.Session().Path()))); }

void CMainFrame::ShowDocumentName()
{
    RebuildRecentFiles();
    UpdateTitle();
}

void CMainFrame::RefreshViewState()
{
    UpdateTitle();
    UpdateCommandUi();
}

void CMainFrame::ShowCaptureStatus(const std::string& text)
{
    idleText_ = QString::fromStdString(text);
    statusBar()->showMessage(idleText_);
}

void CMainFrame::RunCommand(int command)
{
    if (!CommandEnabled(command, State()))
        return;
    switch (command) {
    case kCmdFileNew:
        FileNew();
        break;
    case kCmdFileOpen:
        FileOpen();
        break;
    case kCmdFileSave:
        FileSave();
        break;
    case kCmdFileSaveAs:
        FileSaveAs();
        break;
    case kCmdAppExit:
        close();
        break;
    case kCmdMessageAutoScroll:
        ToggleMessageAutoScroll();
        break;
    case kCmdMessageFontSettings:
        ChooseListFont();
        break;
    case kCmdInstallDriver:
        LaunchDriverInstaller();
        break;
    default:
        if (!findFilter_->Run(command) && !export_->Run(command))
            live_->RunCommand(command);
        break;
    }
}

bool CMainFrame::StartAutomaticExport(QString* refusal) { return export_->StartAutomaticExport(refusal); }

void CMainFrame::FileNew()
{
    if (!SaveModified())
        return;
    app_.Session().New();
    UpdateAllViews();
    UpdateTitle();
}

void CMainFrame::FileOpen()
{
    if (!SaveModified())
        return;
    const QString path = dialogs_.OpenFileName(this, QString::fromStdString(app_.Session().OpenFolder(app_.RecordFolder())));
    if (!path.isEmpty())
        OpenDocument(path);
}

bool CMainFrame::OpenDocument(const QString& path)
{
    const bool opened = app_.Session().Open(path.toStdString());
    if (!opened) {
        statusBar()->showMessage(Q(kReadyText));
        QString message = QStringLiteral("Failed to open document.");
        if (const std::string& reason = app_.Session().OpenError(); !reason.empty())
            message += QStringLiteral("\n\n") + QString::fromStdString(reason);
        dialogs_.ShowMessage(this, message);
    }
    RebuildRecentFiles();
    UpdateAllViews();
    UpdateTitle();
    // What reading the file found stays on the bar, damage included. A load
    // cut short by memory is said in a message too: the next tick rewrites
    // the bar, and the user must know that the list is not the whole file.
    if (opened) {
        const QString summary = QString::fromStdString(app_.Doc().Store().DecodeSummary());
        statusBar()->showMessage(summary);
        if (app_.Doc().Store().OutOfMemory())
            dialogs_.ShowMessage(this, summary);
    }
    return opened;
}

bool CMainFrame::FileSave()
{
    if (app_.Session().Path().empty())
        return FileSaveAs();
    const bool saved = app_.Session().Save(app_.Session().Path());
    RebuildRecentFiles();
    UpdateCommandUi();
    return saved;
}

bool CMainFrame::FileSaveAs()
{
    const QString target = dialogs_.SaveFileName(this, QString::fromStdString(app_.Session().Path()));
    if (target.isEmpty())
        return false;
    const bool saved = app_.Session().Save(target.toStdString());
    RebuildRecentFiles();
    UpdateTitle();
    UpdateCommandUi();
    return saved;
}

bool CMainFrame::SaveModified()
{
    if (!app_.Session().Modified())
        return true;
    switch (dialogs_.AskSave(this, QString::fromStdString(SaveQuestion(app_.Session().Path())))) {
    case QMessageBox::Yes:
        return FileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void CMainFrame::ToggleMessageAutoScroll()
{
    app_.Settings().pdMessageAutoScroll = !app_.Settings().pdMessageAutoScroll;
    UpdateCommandUi();
}

void CMainFrame::ApplyListFont(const QFont& font)
{
    logView_->SetListFont(font);
    treeView_->setFont(font);
    fieldListView_->setFont(font);
    fieldListView_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

void CMainFrame::ChooseListFont()
{
    if (const auto font = dialogs_.ChooseFont(this, logView_->font())) {
        ApplyListFont(*font);
        app_.Settings().window.SetListFont(DescriptionFromFont(*font));
    }
}

void CMainFrame::UpdateAllViews()
{
    logView_->OnUpdate(live_->Engine().Recording(), app_.Settings().pdMessageAutoScroll);
    CCCPacket* selected = logView_->Model().SelectedPacket();
    treeView_->Update(selected);
    fieldListView_->Refill(selected, treeView_->Model().SelectionCode());
    graph_->OnDocumentUpdate();
    graph_->OnPacketSelected(selected);
    statusBar()->showMessage(idleText_);
    UpdateCommandUi();
}

void CMainFrame::OnPacketSelected(CCCPacket* packet)
{
    graph_->OnPacketSelected(packet);
    treeView_->Update(packet);
    fieldListView_->Refill(packet, treeView_->Model().SelectionCode());
}

void CMainFrame::ConnectGraphAndList()
{
    // A double click on a row centres the graph on its packet; one on the
    // graph selects the nearest message's row, if the filter shows it.
    connect(logView_, &CKvLogView::packetDoubleClicked, this,
            [this](CCCPacket* packet) { graph_->View().CentreOn(app_.Doc().Store().DisplayTime(packet->relTimeUs)); });
    connect(graph_, &GraphCommands::packetChosen, this, [this](int32_t index) {
        const int row = logView_->Model().FindRowByIndex(index);
        if (row < 0)
            return;
        logView_->SelectRow(row);
        logView_->Model().EnsureRowVisible(row);
    });
    connect(graph_, &GraphCommands::timeOriginChanged, this, [this] {
        logView_->RebuildList();
        UpdateCommandUi();
    });
}

void CMainFrame::StoreState()
{
    AppSettings& settings = app_.Settings();
    const QList<int> rows = mainSplitter_->sizes();
    const QList<int> columns = detailSplitter_->sizes();
    StoreLayout(settings.window, FrameLayout{width(), height(), rows.value(1, FrameLayout::kMinListRowHeight),
                                             columns.value(0, 100)});
    logView_->Model().SaveColumnState(columnTable, logView_->LiveColumns());
    settings.window.SetListFont(DescriptionFromFont(logView_->font()));
    settings.ctrlViewHeight = ctrlView_->height();
}

bool CMainFrame::event(QEvent* event)
{
    // Leaving a menu item or tool clears its prompt: the bar returns to its idle text.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(idleText_);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    // The reader finishes an open record file before the window goes.
    live_->Quit();
    StoreState();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // A recording's document cannot be replaced, as File Open cannot.
    if (!CommandEnabled(kCmdFileOpen, State()))
        return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        event->acceptProposedAction();
        // A dropped file opens as File Open does, the question first.
        if (SaveModified())
            OpenDocument(url.toLocalFile());
        return;
    }
}

void CMainFrame::ShowStatus(const std::string& text)
{
    statusBar()->showMessage(QString::fromStdString(text));
    // The loop does not run while a file is read; paint the bar itself.
    statusBar()->repaint();
}

void CMainFrame::ShowMessage(const std::string& text) { dialogs_.ShowMessage(this, QString::fromStdString(text)); }

void CMainFrame::BeginWaitCursor()
{
    if (waitDepth_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor()
{
    if (waitDepth_ > 0 && --waitDepth_ == 0)
        QApplication::restoreOverrideCursor();
}

}  // namespace kovaro
