#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/frame_layout.h"
#include "app/qt/graph_commands.h"
#include "graph/qt/graph_view.h"
#include "pd/packet_texts.h"
#include "gui_fixture.h"
#include "views/qt/kv_ctrl_view.h"
#include "views/qt/kv_log_view.h"
#include "views/qt/packet_list_view.h"
#include "views/qt/packet_tree_view.h"

namespace kovaro::testing {
namespace {

QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

QMenu* TopMenu(QMainWindow& frame, const QString& title)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

QAction* FindAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* inner = FindAction(a->menu(), text))
                return inner;
    }
    return nullptr;
}

TEST_F(FrameTest, StartsWithTheDefaultWindowAndCommands)
{
    EXPECT_EQ(frame_->size(), QSize(1200, 700));
    EXPECT_EQ(frame_->windowTitle(), "Untitled - PD Kovaro App");
    EXPECT_EQ(frame_->objectName(), "QTX5R8App");
    EXPECT_EQ(frame_->statusBar()->currentMessage(), "Ready");
    ASSERT_EQ(frame_->MainSplitter().count(), 3);
    EXPECT_EQ(frame_->MainSplitter().widget(0), &frame_->CtrlView());
    EXPECT_EQ(frame_->MainSplitter().widget(1), frame_->LogView().parentWidget());
    EXPECT_EQ(frame_->DetailSplitter().widget(0), &frame_->TreeView());
    EXPECT_EQ(frame_->DetailSplitter().widget(1), &frame_->FieldListView());

    QStringList top;
    for (QAction* a : frame_->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "&View", "Record", "PD &Message", "&Graph", "CC Register Injection", "&Help"}));
    EXPECT_EQ(MenuTexts(TopMenu(*frame_, "Record")),
              (QStringList{"&Run", "&Stop", "&Clear", "|", "Record Settings", "Record File Settings",
                           "VBUS Current Direction Setting", "Voltage/Current Calibration Setting"}));
    EXPECT_EQ(MenuTexts(TopMenu(*frame_, "CC Register Injection")).indexOf("|"), 6);
    EXPECT_EQ(MenuTexts(TopMenu(*frame_, "&Help")), (QStringList{"Install PD Kovaro Driver", "|", "&About PD Kovaro App..."}));
    EXPECT_EQ(MenuTexts(TopMenu(*frame_, "&File")),
              (QStringList{"&New", "&Open...", "&Save", "Save &As...", "|", "Recent File", "|", "&Export...",
                           "Stitch Record Files", "|", "E&xit"}));
    EXPECT_EQ(MenuTexts(TopMenu(*frame_, "PD &Message")),
              (QStringList{"&Find", "Find &Prev", "Find &Next", "|", "&Auto Scroll", "|", "Display Filter Settings",
                           "Disable Display Filters", "|", "Column Settings", "Font Settings"}));
    EXPECT_EQ(frame_->Action(kCmdFileOpen)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(frame_->Action(kCmdFileOpen)->statusTip(), "Open a record file");
    EXPECT_EQ(frame_->Action(kCmdFileOpen)->toolTip(), "Open");
    EXPECT_EQ(frame_->Action(kCmdMessageAutoScroll)->statusTip(), "Enable PD Messages Auto Scroll");
    EXPECT_TRUE(frame_->Action(kCmdMessageAutoScroll)->isChecked());
    EXPECT_FALSE(frame_->Action(kCmdFileSave)->isEnabled());
    EXPECT_FALSE(frame_->Action(kCmdFileSaveAs)->isEnabled());
    EXPECT_TRUE(frame_->Action(kCmdFileNew)->isEnabled());

    EXPECT_EQ(frame_->StandardToolBar()->windowTitle(), "Standard");
    QStringList tools;
    for (QAction* a : frame_->StandardToolBar()->actions())
        tools << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    EXPECT_EQ(tools, (QStringList{"New", "Open", "Save As", "Export", "|", "Start", "Stop", "Clear", "|", "Find", "Find Prev",
                                  "Find Next", "|", "Display Filter Settings", "Disable Filters", "|",
                                  "Message Auto Scroll", "|", "Graph", "Display Plots", "Display PD",
                                  "Graph Auto Scroll", "|", "Record Settings", "Record File Settings", "|", "About"}));
    // Nothing is connected yet: the capture commands wait for an analyzer.
    EXPECT_FALSE(frame_->Action(kCmdRecordRun)->isEnabled());
    EXPECT_FALSE(frame_->Action(kCmdRecordStop)->isEnabled());
    EXPECT_FALSE(frame_->Action(kCmdRecordClear)->isEnabled());
    EXPECT_TRUE(frame_->Action(kCmdRecordSettings)->isEnabled());
    EXPECT_TRUE(frame_->Action(kCmdVbusCurrentDirection)->isEnabled());
}

TEST_F(FrameTest, StoredWindowBlockSizesTheWindow)
{
    WindowBlock block;
    block.windowWidth = 900;
    block.windowHeight = 600;
    block.listRowHeight = 300;
    block.treeColumnWidth = 250;
    FontDescription font = FontDescription::DefaultGraphFont();
    font.SetFaceNameUtf8("DejaVu Sans");
    font.height = 19;
    block.SetListFont(font);
    const auto bytes = block.ToBytes();
    section_.WriteBinary("PDKovaroAppSettings", ByteBlock(bytes.begin(), bytes.end()));
    app_.reset();
    app_ = std::make_unique<CKvApp>(section_, recent_, dir_.path().toStdString(), &dialogs_);
    frame_ = &app_->Init();
    EXPECT_EQ(frame_->size(), QSize(900, 600));
    // The Graph pane would take its height from the splitter's rows.
    frame_->Graph().Run(kCmdShowGraph);
    frame_->show();
    EXPECT_EQ(frame_->MainSplitter().sizes().value(1), 300);
    // The splitter handle's pixel may go either way when the window is laid out.
    EXPECT_NEAR(frame_->DetailSplitter().sizes().value(0), 250, 1);
    // The stored list font is the font of all three views.
    EXPECT_EQ(frame_->LogView().font().pixelSize(), 19);
    EXPECT_EQ(frame_->TreeView().font().pixelSize(), 19);
    EXPECT_EQ(frame_->FieldListView().font().pixelSize(), 19);
    EXPECT_EQ(frame_->LogView().font().family(), "DejaVu Sans");
}

TEST_F(FrameTest, OpenSelectShowsTreeAndFieldList)
{
    const QString path = Simulate("spr", "spr.kvr");
    ASSERT_TRUE(app_->ProcessCommandLine({"kovaro", path}));
    EXPECT_EQ(frame_->windowTitle(), "spr.kvr - PD Kovaro App");
    CKvLogView& list = frame_->LogView();
    EXPECT_EQ(list.model()->rowCount(), int(app_->Doc().Store().PacketCount()));
    EXPECT_EQ(list.model()->columnCount(), 10);
    EXPECT_EQ(list.model()->headerData(7, Qt::Horizontal).toString(), "Type");
    EXPECT_EQ(list.horizontalHeader()->sectionSize(9), 300);
    EXPECT_EQ(list.model()->index(0, 7).data().toString(), "Source_Capabilities");
    EXPECT_TRUE(frame_->Action(kCmdFileSave)->isEnabled());
    EXPECT_EQ(frame_->TreeView().topLevelItemCount(), 0);
    EXPECT_EQ(frame_->FieldListView().rowCount(), 0);

    list.SelectRow(0);  // Source_Capabilities
    EXPECT_EQ(list.Model().selectedRow(), 0);
    CPDPacketTreeView& tree = frame_->TreeView();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* packet = tree.topLevelItem(0);
    EXPECT_EQ(packet->text(0), "Packet #0");
    ASSERT_GE(packet->childCount(), 2);
    EXPECT_TRUE(packet->child(0)->text(0).startsWith("Message Header="));
    EXPECT_TRUE(packet->child(1)->text(0).startsWith("Data Object [1] = "));
    EXPECT_EQ(tree.currentItem(), packet->child(0));
    EXPECT_EQ(tree.Model().SelectionCode(), kSelectMessageHeader);

    // The header node: the header's fields, bit 0 first.
    CPDPacketListView& fields = frame_->FieldListView();
    ASSERT_GT(fields.rowCount(), 0);
    EXPECT_EQ(fields.horizontalHeaderItem(0)->text(), "Offset [bits]");
    EXPECT_EQ(fields.item(0, 0)->text(), "0..4");
    EXPECT_EQ(fields.rowCount(), int(fields.Model().Rows().size()));
    const int headerRows = fields.rowCount();

    // The first data object shows the fixed supply's fields from bit 16.
    ASSERT_TRUE(tree.SelectCode(DataObjectCode(0)));
    EXPECT_EQ(tree.Model().SelectionCode(), DataObjectCode(0));
    ASSERT_GT(fields.rowCount(), 0);
    EXPECT_TRUE(fields.item(0, 0)->text().startsWith("16"));
    EXPECT_NE(fields.rowCount(), headerRows);

    // Another row rebuilds the tree for its packet.
    list.SelectRow(2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Packet #2");
    EXPECT_EQ(tree.Model().SelectionCode(), kSelectMessageHeader);
}

TEST_F(FrameTest, RowColoursReachQt)
{
    ASSERT_TRUE(frame_->OpenDocument(Simulate("vdm", "vdm.kvr")));
    CKvLogView& list = frame_->LogView();
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_EQ(list.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    list.SelectRow(1);
    EXPECT_EQ(list.model()->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(100, 100, 255));
    list.Model().RowPacket(0)->senderSide = 2;
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 100, 100));
    list.Model().RowPacket(0)->senderSide = 0;
    EXPECT_FALSE(list.model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(FrameTest, ContextMenuMarkersSaveAndReload)
{
    ASSERT_TRUE(frame_->OpenDocument(Simulate("vdm", "vdm.kvr")));
    CKvLogView& list = frame_->LogView();

    QMenu* menu = list.ContextMenuFor(3);
    EXPECT_EQ(menu->objectName(), "LogView");
    EXPECT_EQ(MenuTexts(menu), (QStringList{"Set Marker", "Clear Marker", "Clear All Markers", "Set Marker A",
                                            "Clear Marker A", "Set Marker B", "Clear Marker B",
                                            "Set Time Stamp Origin", "Column Settings"}));
    EXPECT_FALSE(FindAction(menu, "Clear Marker")->isEnabled());
    EXPECT_FALSE(FindAction(menu, "Clear Marker A")->isEnabled());
    EXPECT_TRUE(FindAction(menu, "Current Position")->isEnabled());
    FindAction(menu, "Set Marker A")->trigger();
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
    FindAction(list.ContextMenuFor(5), "Set Marker")->trigger();
    FindAction(list.ContextMenuFor(2), "Current Position")->trigger();
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), QString::fromStdString(TimeText(0)));
    EXPECT_TRUE(app_->Doc().modified);
    EXPECT_FALSE(FindAction(list.ContextMenuFor(-1), "Set Marker A")->isEnabled());

    const QString copy = dir_.path() + "/marked.kvr";
    dialogs_.saveName = copy;
    ASSERT_TRUE(frame_->FileSaveAs());
    EXPECT_EQ(frame_->windowTitle(), "marked.kvr - PD Kovaro App");
    EXPECT_FALSE(app_->Doc().modified);

    frame_->FileNew();
    EXPECT_TRUE(dialogs_.questions.isEmpty());  // nothing changed since the save
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(frame_->TreeView().topLevelItemCount(), 0);

    dialogs_.openName = copy;
    frame_->FileOpen();
    EXPECT_EQ(dialogs_.openFolders.value(0), QFileInfo(copy).absolutePath());  // where the last file went
    ASSERT_GT(list.model()->rowCount(), 5);
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
    EXPECT_EQ(list.model()->index(5, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(200, 200, 0));
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), QString::fromStdString(TimeText(0)));
    EXPECT_EQ(list.Model().markerARow(), 3);
}

TEST_F(FrameTest, CurrentDirectionTurnsTheGraphAndKeepsItsMarkers)
{
    ASSERT_TRUE(frame_->OpenDocument(Simulate("vdm", "vdm.kvr")));
    CGraphView& graph = frame_->Graph().View();
    GraphMarkers placed = graph.Controller().Markers().at;
    placed.markerO += 1000;
    placed.markerX += 50000;
    graph.Controller().SetMarkers(placed);
    ASSERT_FALSE(graph.Model().State().currentReversed);
    const int32_t currMax = graph.Model().State().currMax;
    ASSERT_GT(currMax, 100);

    dialogs_.onDialog = [](QDialog& dialog) {
        dialog.findChild<QToolButton*>("1121")->click();
        dialog.accept();
        return true;
    };
    frame_->Action(kCmdVbusCurrentDirection)->trigger();
    ASSERT_TRUE(app_->Settings().vbusCurrDirReverse);
    EXPECT_TRUE(graph.Model().State().currentReversed);
    EXPECT_EQ(graph.Model().State().currMin, -currMax);
    EXPECT_EQ(graph.Controller().Markers().at.markerO, placed.markerO);
    EXPECT_EQ(graph.Controller().Markers().at.markerX, placed.markerX);
}

TEST_F(FrameTest, ModifiedDocumentAsksBeforeClosing)
{
    ASSERT_TRUE(frame_->OpenDocument(Simulate("vdm", "vdm.kvr")));
    frame_->show();
    frame_->LogView().ContextMenuFor(1);
    frame_->LogView().RunCommand(kCmdSetMarker);
    dialogs_.saveAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(frame_->close());
    EXPECT_EQ(dialogs_.questions, QStringList{"Save changes to vdm.kvr?"});
    EXPECT_TRUE(frame_->isVisible());

    frame_->resize(1000, 650);
    frame_->MainSplitter().setSizes({120, 240, 300});
    frame_->DetailSplitter().setSizes({180, 600});
    frame_->LogView().horizontalHeader()->resizeSection(0, 77);
    dialogs_.saveAnswer = QMessageBox::No;
    EXPECT_TRUE(frame_->close());
    app_->SaveSettings();
    const auto block = WindowBlock::FromBytes(*section_.ReadBinary("PDKovaroAppSettings"));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->windowWidth, 1000);
    EXPECT_EQ(block->windowHeight, 650);
    EXPECT_EQ(block->listRowHeight, frame_->MainSplitter().sizes().value(1));
    EXPECT_EQ(block->treeColumnWidth, frame_->DetailSplitter().sizes().value(0));
    EXPECT_GT(block->listRowHeight, 100);
    EXPECT_GT(block->treeColumnWidth, 100);
    EXPECT_TRUE(block->ListFont());
    EXPECT_EQ(ColumnInfoFromBytes(*section_.ReadBinary("ColumnInfo0"), {}), (ColumnInfo{1, 77, 0}));
    EXPECT_EQ(recent_.ReadString("File1"), (dir_.path() + "/vdm.kvr").toStdString());
}

TEST_F(FrameTest, UnreadableFileSaysSoAndLeavesANewDocument)
{
    EXPECT_FALSE(frame_->OpenDocument(dir_.path() + "/missing.kvr"));
    EXPECT_EQ(dialogs_.messages,
              QStringList{"Failed to open document.\n\n" + dir_.path() + "/missing.kvr: No such file or directory"});
    EXPECT_EQ(frame_->windowTitle(), "Untitled - PD Kovaro App");
    EXPECT_FALSE(frame_->Action(kCmdFileSave)->isEnabled());
}

TEST_F(FrameTest, DroppedFileOpens)
{
    const QString path = Simulate("spr", "dropped.kvr");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // Straight to the window's handlers: without a drag in progress the
    // application would not route a drop at all.
    QObject* window = frame_;
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    window->event(&refused);
    EXPECT_FALSE(refused.isAccepted());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    window->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    window->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(frame_->windowTitle(), "dropped.kvr - PD Kovaro App");
    EXPECT_GT(frame_->LogView().model()->rowCount(), 0);
}

TEST_F(FrameTest, RecentFilesOpenFromTheMenu)
{
    const QString a = Simulate("spr", "a.kvr");
    const QString b = Simulate("vdm", "b.kvr");
    frame_->OpenDocument(a);
    frame_->OpenDocument(b);
    QMenu* file = TopMenu(*frame_, "&File");
    QAction* first = FindAction(file, "&2 " + a);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(FindAction(file, "Recent File")->isVisible());
    first->trigger();
    EXPECT_EQ(frame_->windowTitle(), "a.kvr - PD Kovaro App");
    EXPECT_NE(FindAction(file, "&1 " + a), nullptr);
}

TEST_F(FrameTest, HeaderClicksSortAndFontApplies)
{
    ASSERT_TRUE(frame_->OpenDocument(Simulate("vdm", "vdm.kvr")));
    CKvLogView& list = frame_->LogView();
    const int rows = list.model()->rowCount();
    list.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "0");
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    list.SortByHeader(0);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), QString::number(rows - 1));
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(list.horizontalHeader()->isSortIndicatorShown());

    // The user's widths and column order stay through a sort.
    list.horizontalHeader()->resizeSection(7, 222);
    list.horizontalHeader()->moveSection(7, 1);
    list.SortByHeader(1);
    EXPECT_EQ(list.horizontalHeader()->sectionSize(7), 222);
    EXPECT_EQ(list.horizontalHeader()->visualIndex(7), 1);
    EXPECT_EQ(list.model()->rowCount(), rows);

    QStatusTipEvent hover(QStringLiteral("Open a record file"));
    QObject* window = frame_;
    window->event(&hover);
    EXPECT_EQ(frame_->statusBar()->currentMessage(), "Open a record file");
    QStatusTipEvent leave(QString{});
    window->event(&leave);
    EXPECT_EQ(frame_->statusBar()->currentMessage(), "Ready");

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(15);
    dialogs_.font = font;
    frame_->ChooseListFont();
    EXPECT_EQ(list.font().pixelSize(), 15);
    EXPECT_EQ(frame_->TreeView().font().pixelSize(), 15);
    EXPECT_EQ(frame_->FieldListView().font().pixelSize(), 15);
    const auto stored = app_->Settings().window.ListFont();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->height, 15);
    EXPECT_EQ(stored->FaceNameUtf8(), "DejaVu Sans Mono");

    frame_->ToggleMessageAutoScroll();
    EXPECT_FALSE(app_->Settings().pdMessageAutoScroll);
    EXPECT_FALSE(frame_->Action(kCmdMessageAutoScroll)->isChecked());
}

}  // namespace
}  // namespace kovaro::testing
