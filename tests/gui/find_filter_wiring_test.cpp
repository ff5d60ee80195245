#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "app/qt/find_filter_commands.h"
#include "gui_fixture.h"
#include "pd/message_types.h"
#include "views/qt/kv_log_view.h"
#include "views/qt/log_view_cfg_dlg.h"
#include "views/qt/packet_find_dlg.h"

namespace kovaro::testing {
namespace {

void Click(QDialog& dialog, const QString& button)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == button) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << button.toStdString();
}

int TypeBox(MessageClass cls, int code) { return kBoxFirstType + MessageTypeBoxOf(cls, code); }

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class FindFilterTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(frame_->OpenDocument(Simulate("spr", "spr.kvr")));
        packets_ = int(app_->Doc().Store().PacketCount());
        // Each dialog is answered by the script in `answer`; Cancel when none.
        frame_->FindFilter().SetDialogRunner([this](QDialog& dialog) {
            ++dialogsRun_;
            if (!answer)
                return int(QDialog::Rejected);
            answer(dialog);
            return dialog.result();
        });
    }

    int Rows() { return frame_->LogView().model()->rowCount(); }
    std::string SelectedType()
    {
        CCCPacket* p = frame_->LogView().Model().SelectedPacket();
        return p ? MessageTypeName(*p) : std::string();
    }
    void Run(int command) { frame_->Action(command)->trigger(); }

    std::function<void(QDialog&)> answer;
    int dialogsRun_ = 0;
    int packets_ = 0;
};

TEST_F(FindFilterTest, DisplayFilterDialogRebuildsTheList)
{
    QAction* disable = frame_->Action(kCmdDisableDisplayFilters);
    EXPECT_TRUE(disable->isChecked());  // the filter starts off
    frame_->LogView().SelectRow(2);     // the first Request

    answer = [](QDialog& d) {
        auto& dlg = dynamic_cast<CPacketFindDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Display Filter Settings");
        EXPECT_TRUE(dlg.DirectionGroup()->isHidden());
        // The capture has no Alert: its box waits for "Allow to change all settings".
        EXPECT_FALSE(dlg.Box(TypeBox(MessageClass::Data, 6))->isEnabled());
        EXPECT_TRUE(dlg.Box(TypeBox(MessageClass::Data, 2))->isEnabled());
        dlg.AllowAllBox()->click();
        EXPECT_TRUE(dlg.Box(TypeBox(MessageClass::Data, 6))->isEnabled());
        Click(dlg, "Clear All Message Types");
        dlg.Box(TypeBox(MessageClass::Data, 2))->click();
        dlg.accept();
    };
    Run(kCmdDisplayFilterSettings);
    EXPECT_EQ(dialogsRun_, 1);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(SelectedType(), "Request");
    EXPECT_EQ(frame_->LogView().Model().selectedRow(), 0);
    EXPECT_FALSE(disable->isChecked());

    Run(kCmdDisableDisplayFilters);
    EXPECT_EQ(Rows(), packets_);
    EXPECT_TRUE(disable->isChecked());
    EXPECT_EQ(SelectedType(), "Request");
    Run(kCmdDisableDisplayFilters);
    EXPECT_EQ(Rows(), 2);

    answer = nullptr;  // Cancel changes nothing
    Run(kCmdDisplayFilterSettings);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(FindFilterTest, FilterFieldFollowsTypingAfterAPause)
{
    QLineEdit* field = frame_->FindFilter().FilterField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisibleTo(frame_));
    field->setText(QStringLiteral("ps_rd"));
    field->setText(QStringLiteral("ps_rdy"));
    EXPECT_EQ(Rows(), packets_);  // not yet: the list waits for a pause
    Wait(FindFilterCommands::kFilterPauseMs + 200);
    EXPECT_EQ(Rows(), 2);
    EXPECT_FALSE(frame_->Action(kCmdDisableDisplayFilters)->isChecked());

    // The dialog edits the same criteria: it shows the text.
    answer = [](QDialog& d) {
        auto& dlg = dynamic_cast<CPacketFindDlg&>(d);
        EXPECT_EQ(dlg.TextEdit()->text(), "ps_rdy");
        EXPECT_TRUE(dlg.EnableTextBox()->isChecked());
        dlg.TextEdit()->setText(QStringLiteral("accept"));
        emit dlg.TextEdit()->textEdited(dlg.TextEdit()->text());
        dlg.accept();
    };
    Run(kCmdDisplayFilterSettings);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(SelectedType(), "");
    EXPECT_EQ(MessageTypeName(*frame_->LogView().Model().RowPacket(0)), "Accept");
    EXPECT_EQ(field->text(), "accept");

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(Rows(), packets_);  // at once
}

TEST_F(FindFilterTest, FindThenNextAndPrevious)
{
    EXPECT_EQ(frame_->Action(kCmdFind)->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(frame_->Action(kCmdFindNext)->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(frame_->Action(kCmdFindPrev)->shortcut(), QKeySequence("Shift+F3"));
    answer = [](QDialog& d) {
        auto& dlg = dynamic_cast<CPacketFindDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Find PD Messages");
        EXPECT_FALSE(dlg.DirectionGroup()->isHidden());
        dlg.Box(TypeBox(MessageClass::Control, kCtrlAccept))->click();
        dlg.accept();
    };
    Run(kCmdFind);
    EXPECT_EQ(SelectedType(), "Accept");
    const int first = frame_->LogView().Model().selectedRow();
    EXPECT_EQ(frame_->LogView().Model().FindMatchColumn(first), kColMessageType);
    Run(kCmdFindNext);
    const int second = frame_->LogView().Model().selectedRow();
    EXPECT_GT(second, first);
    EXPECT_EQ(SelectedType(), "Accept");
    Run(kCmdFindNext);
    EXPECT_EQ(dialogs_.messages, QStringList{"Message Not Found."});
    EXPECT_EQ(frame_->LogView().Model().selectedRow(), second);
    Run(kCmdFindPrev);
    EXPECT_EQ(frame_->LogView().Model().selectedRow(), first);

    answer = [](QDialog& d) {
        auto& dlg = dynamic_cast<CPacketFindDlg&>(d);
        dlg.BackwardButton()->click();
        dlg.accept();
    };
    frame_->LogView().SelectRow(packets_ - 1);
    Run(kCmdFind);
    EXPECT_EQ(frame_->LogView().Model().selectedRow(), second);
}

TEST_F(FindFilterTest, ColumnSettingsShowAndHideColumns)
{
    auto shown = [this] {
        std::vector<ColumnId> ids;
        const LogListModel& list = frame_->LogView().Model();
        for (int i = 0; i < list.ListColumnCount(); ++i)
            ids.push_back(list.ListColumnId(i));
        return ids;
    };
    const auto rowOf = [](CLogViewCfgDlg& dlg, const char* title) {
        for (int row = 0; row < dlg.List()->topLevelItemCount(); ++row)
            if (dlg.List()->topLevelItem(row)->text(1) == title)
                return row;
        return -1;
    };
    answer = [&](QDialog& d) {
        auto& dlg = dynamic_cast<CLogViewCfgDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "PD Messages Column Settings");
        EXPECT_EQ(dlg.List()->headerItem()->text(2), "Desctiption");
        dlg.SelectRows({rowOf(dlg, "Idle Time")});
        Click(dlg, "Show");
        EXPECT_EQ(dlg.List()->topLevelItem(10)->text(1), "Idle Time");
        EXPECT_EQ(dlg.List()->topLevelItem(10)->text(4), "Show");
        EXPECT_TRUE(dlg.List()->topLevelItem(10)->isSelected());
        Click(dlg, "Up");
        dlg.accept();
    };
    Run(kCmdColumnSettings);
    std::vector<ColumnId> ids = shown();
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids[9], kColIdleTime);
    EXPECT_EQ(ids[10], kColDescription);
    EXPECT_EQ(frame_->LogView().model()->headerData(9, Qt::Horizontal).toString(), "Idle Time");
    EXPECT_EQ(frame_->LogView().horizontalHeader()->visualIndex(9), 9);

    // From the list's context menu: hide it again.
    answer = [&](QDialog& d) {
        auto& dlg = dynamic_cast<CLogViewCfgDlg&>(d);
        dlg.SelectRows({rowOf(dlg, "Idle Time")});
        Click(dlg, "Hide");
        dlg.accept();
    };
    QMenu* menu = frame_->LogView().ContextMenuFor(1);
    menu->actions().back()->trigger();
    EXPECT_EQ(dialogsRun_, 2);
    ids = shown();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), kColIdleTime), ids.end());
}

}  // namespace
}  // namespace kovaro::testing
