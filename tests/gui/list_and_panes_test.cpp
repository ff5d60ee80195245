// What a new user meets in the list and the panes: selection only on
// request, the keyboard's context menu and pane keys, fitted columns,
// copying rows, the split of the window's height and the open folder.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include "gui_fixture.h"
#include "views/column_widths.h"
#include "views/qt/kv_log_view.h"
#include "views/qt/packet_list_view.h"
#include "views/qt/packet_tree_view.h"

namespace kovaro::testing {
namespace {

class ListAndPanesTest : public FrameTest {
protected:
    CKvLogView& Open(const char* scenario = "vdm")
    {
        EXPECT_TRUE(frame_->OpenDocument(Simulate(scenario, "capture.kvr")));
        frame_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_));
        return frame_->LogView();
    }
};

TEST_F(ListAndPanesTest, NothingIsSelectedUntilTheUserSelects)
{
    CKvLogView& list = Open();
    list.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(list.Model().selectedRow(), -1);
    EXPECT_EQ(frame_->TreeView().topLevelItemCount(), 0);
    // A context menu closing gives the focus back: still nothing selected.
    QMenu* menu = list.ContextMenuFor(-1);
    menu->popup(list.mapToGlobal(QPoint(20, 20)));
    menu->close();
    list.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(list.Model().selectedRow(), -1);
    EXPECT_EQ(frame_->FieldListView().rowCount(), 0);
    // Arrow keys select as a click does.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_GE(list.Model().selectedRow(), 0);
}

TEST_F(ListAndPanesTest, KeyboardContextMenuActsOnTheCurrentRow)
{
    CKvLogView& list = Open();
    list.SelectRow(3);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list.viewport(), &key);
    EXPECT_EQ(list.Model().contextRow(), 3);
    QMenu* menu = list.findChild<QMenu*>(QStringLiteral("LogView"));
    ASSERT_NE(menu, nullptr);
    menu->close();
    EXPECT_TRUE(list.RunCommand(kCmdSetMarker));
    EXPECT_TRUE(list.Model().RowPacket(3)->marked);
}

TEST_F(ListAndPanesTest, F6AndShiftF6MoveBetweenThePanes)
{
    CKvLogView& list = Open();
    list.SelectRow(1);
    list.setFocus();
    QApplication::processEvents();
    const QWidget* order[] = {&frame_->TreeView(), &frame_->FieldListView(), &list};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &frame_->FieldListView());
    // Tab leaves the list instead of walking its cells.
    EXPECT_FALSE(list.tabKeyNavigation());
    EXPECT_FALSE(frame_->FieldListView().tabKeyNavigation());
}

TEST_F(ListAndPanesTest, ExtraHeightGoesToTheMessageList)
{
    Open();
    const QList<int> before = frame_->MainSplitter().sizes();
    frame_->resize(frame_->width(), frame_->height() + 300);
    QApplication::processEvents();
    const QList<int> after = frame_->MainSplitter().sizes();
    // Rows: the control panel, the message list, the detail row. The
    // panel keeps its height or grows a little towards its layout's.
    EXPECT_GE(after.value(0), before.value(0));
    EXPECT_GE(after.value(1) - before.value(1), 250);
    EXPECT_EQ(after.value(2), before.value(2));
}

TEST_F(ListAndPanesTest, CtrlCCopiesTheSelectedRowAsCsvAndTabbedText)
{
    CKvLogView& list = Open();
    list.SelectRow(2);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->text().endsWith('\n'));
    const QStringList cells = copied->text().chopped(1).split('\t');
    ASSERT_EQ(cells.size(), list.model()->columnCount());
    for (int c = 0; c < cells.size(); ++c)
        EXPECT_EQ(cells[c], list.model()->index(2, c).data().toString()) << c;
    const QString csv = QString::fromUtf8(copied->data(QStringLiteral("text/csv")));
    EXPECT_TRUE(csv.startsWith("\"2\",\"")) << csv.toStdString();
    EXPECT_TRUE(csv.endsWith("\"\n"));
}

TEST_F(ListAndPanesTest, DefaultColumnsFitAndADividerDoubleClickFitsAColumn)
{
    CKvLogView& list = Open();
    const QFontMetrics metrics(list.font());
    QHeaderView* header = list.horizontalHeader();
    // "CH" is the fifth list column of the default table, "Power" the seventh.
    EXPECT_GE(header->sectionSize(2), metrics.horizontalAdvance("CC1") + kCellPadding);
    EXPECT_GE(header->sectionSize(4), metrics.horizontalAdvance("Source") + kCellPadding);
    EXPECT_GE(frame_->FieldListView().horizontalHeader()->sectionSize(0),
              metrics.horizontalAdvance("2064..2079") + kCellPadding);

    header->resizeSection(1, 20);
    emit header->sectionHandleDoubleClicked(1);
    EXPECT_GE(header->sectionSize(1), metrics.horizontalAdvance(list.model()->index(0, 1).data().toString()) + kCellPadding);
}

TEST_F(ListAndPanesTest, StatusBarTellsOfUnusableBlocksAndNeverOfSuccessOnFailure)
{
    const QString path = Simulate("vdm", "cut.kvr");
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() - 30));
    ASSERT_TRUE(frame_->OpenDocument(path));
    EXPECT_EQ(frame_->statusBar()->currentMessage(), "Decode completed. 1 block was skipped or unreadable.");

    EXPECT_FALSE(frame_->OpenDocument(dir_.path() + "/missing.kvr"));
    EXPECT_FALSE(frame_->statusBar()->currentMessage().contains("Decode completed."));
}

TEST_F(ListAndPanesTest, OpenDialogStartsInTheFolderLastUsed)
{
    frame_->FileOpen();
    ASSERT_EQ(dialogs_.openFolders.size(), 1);
    EXPECT_EQ(dialogs_.openFolders[0], QString::fromStdString(app_->RecordFolder()));
    QDir(dir_.path()).mkdir("elsewhere");
    const QString path = dir_.path() + "/elsewhere/x.kvr";
    ASSERT_TRUE(SimulateCapture(path.toStdString(), "spr"));
    ASSERT_TRUE(frame_->OpenDocument(path));
    frame_->FileOpen();
    EXPECT_EQ(dialogs_.openFolders.back(), QFileInfo(path).absolutePath());
}

}  // namespace
}  // namespace kovaro::testing
