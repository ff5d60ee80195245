#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <fstream>
#include <iterator>

#include "app/qt/export_commands.h"
#include "app/qt/export_dlg.h"
#include "app/qt/graph_commands.h"
#include "app/qt/stitch_file_dlg.h"
#include "export/kvr_export.h"
#include "graph/qt/graph_view.h"
#include "gui_fixture.h"

namespace kovaro::testing {
namespace {

template <class Widget = QWidget>
Widget* Control(QWidget& dialog, int id)
{
    Widget* w = dialog.findChild<Widget*>(QString::number(id));
    EXPECT_TRUE(w) << "no control " << id;
    return w;
}

std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where an export of `capture` goes when nothing else is chosen.
QString DefaultCsv(const QString& capture) { return capture.chopped(4) + "_export.csv"; }

// The worker ends and the dialog's one-second timer sees it.
bool WaitUntilClosed(QWidget& dialog) { return QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20000); }

void ClickItem(QListWidget& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

class ExportWiringTest : public FrameTest {
protected:
    // Opens a capture; the export and stitch commands need its record file.
    QString OpenCapture(const char* name = "cap.kvr")
    {
        const QString path = Simulate("spr", name);
        EXPECT_TRUE(frame_->OpenDocument(path));
        EXPECT_GT(app_->Doc().Store().PacketCount(), 5u);
        return path;
    }

    // Runs a File menu item the way the user picks it.
    void Pick(const QString& label)
    {
        for (QAction* top : frame_->menuBar()->actions())
            if (top->text() == "&File")
                for (QAction* a : top->menu()->actions())
                    if (a->text() == label) {
                        a->trigger();
                        return;
                    }
        ADD_FAILURE() << "no menu item " << label.toStdString();
    }
};

TEST_F(ExportWiringTest, ExportAndStitchNeedARecordFileAndStayOffWhileAnExportWindowIsOpen)
{
    EXPECT_FALSE(frame_->Action(kCmdFileExport)->isEnabled());
    EXPECT_FALSE(frame_->Action(kCmdFileStitch)->isEnabled());
    EXPECT_EQ(frame_->Action(kCmdFileExport)->statusTip(), "Export the record file");
    EXPECT_TRUE(frame_->StandardToolBar()->actions().contains(frame_->Action(kCmdFileExport)));
    EXPECT_FALSE(frame_->Action(kCmdFileExport)->icon().isNull());
    QString refusal;
    EXPECT_FALSE(frame_->StartAutomaticExport(&refusal));
    EXPECT_EQ(refusal, "there is no record file to export");

    OpenCapture();
    EXPECT_TRUE(frame_->Action(kCmdFileExport)->isEnabled());
    EXPECT_TRUE(frame_->Action(kCmdFileStitch)->isEnabled());

    bool openWhileShown = true;
    dialogs_.onDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "349");
        openWhileShown = frame_->Action(kCmdFileOpen)->isEnabled();
        // Run and Open are refused while the dialog reads the capture, whoever asks.
        EXPECT_FALSE(frame_->StartAutomaticExport(&refusal));
        EXPECT_EQ(refusal, "the Export dialog is open");
        return false;
    };
    Pick("&Export...");
    EXPECT_EQ(dialogs_.dialogsShown, QStringList{"349"});
    EXPECT_FALSE(openWhileShown);
    EXPECT_TRUE(frame_->Action(kCmdFileOpen)->isEnabled());
}

TEST_F(ExportWiringTest, ExportWritesTheCsvOfTheWholeCapture)
{
    const QString capture = OpenCapture();
    const QString expected = DefaultCsv(capture);
    dialogs_.onDialog = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_EQ(Control<QLineEdit>(dialog, 1089)->text(), expected);
        Control<QRadioButton>(dialog, 1111)->click();  // Both
        EXPECT_TRUE(Control<QRadioButton>(dialog, 1107)->isChecked());
        EXPECT_FALSE(Control<QPushButton>(dialog, 1113)->isEnabled());
        Control<QPushButton>(dialog, 1106)->click();
        EXPECT_TRUE(Control<QPushButton>(dialog, 1113)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, 1106)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, 1090)->isEnabled());
        EXPECT_TRUE(WaitUntilClosed(dialog));
        return dialog.result() == QDialog::Accepted;
    };
    Pick("&Export...");
    EXPECT_EQ(dialogs_.messages, QStringList{"Export Completed."});
    const std::string text = ReadFile(expected);
    const CCaptureStore& store = app_->Doc().Store();
    EXPECT_EQ(text.rfind("\"Timestamp[us]\",\"VBUS Voltage[V]\"", 0), 0u);
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), 1 + store.PacketCount() + store.SampleCount());
}

TEST_F(ExportWiringTest, ExportOffersTheGraphsMarkersWhereTheyAreNow)
{
    OpenCapture();
    const CCaptureStore& store = app_->Doc().Store();
    const int64_t o = store.DisplayTime(store.PacketAt(1)->relTimeUs);
    const int64_t x = store.DisplayTime(store.PacketAt(3)->relTimeUs);
    frame_->Graph().View().Controller().SetMarkers({o, x});
    bool shown = false;
    dialogs_.onDialog = [&](QDialog& dialog) {
        shown = true;
        const auto& markers = static_cast<CExportDlg&>(dialog).Model().Markers();
        EXPECT_NE(std::find(markers.begin(), markers.end(), MarkerChoice{MarkerKind::kO, o}), markers.end());
        EXPECT_NE(std::find(markers.begin(), markers.end(), MarkerChoice{MarkerKind::kX, x}), markers.end());
        return false;
    };
    Pick("&Export...");
    EXPECT_TRUE(shown);
}

TEST_F(ExportWiringTest, ExportWritesTheRecordFileSliceOfAPacketRangeToTheChosenFile)
{
    const QString capture = OpenCapture();
    dialogs_.chosenFile = dir_.path() + "/range.kvr";
    ExportRange range;
    dialogs_.onDialog = [&](QDialog& dialog) {
        dialog.show();
        Control<QRadioButton>(dialog, 1098)->click();  // KVR
        EXPECT_FALSE(Control<QRadioButton>(dialog, 1109)->isEnabled());
        EXPECT_TRUE(Control<QLineEdit>(dialog, 1089)->text().endsWith("cap_export.kvr"));
        Control<QPushButton>(dialog, 1090)->click();
        EXPECT_EQ(Control<QLineEdit>(dialog, 1089)->text(), dialogs_.chosenFile);
        Control<QRadioButton>(dialog, 1099)->click();
        Control<QRadioButton>(dialog, 1102)->click();
        QLineEdit* from = Control<QLineEdit>(dialog, 1087);
        QLineEdit* to = Control<QLineEdit>(dialog, 1103);
        EXPECT_TRUE(from->isEnabled());
        from->selectAll();
        QTest::keyClicks(from, "2");
        to->selectAll();
        QTest::keyClicks(to, "99999");
        // Past the last packet: the edit shows the last one.
        EXPECT_EQ(to->text(), QString::number(app_->Doc().Store().PacketCount() - 1));
        to->selectAll();
        QTest::keyClicks(to, "5");
        range = *static_cast<CExportDlg&>(dialog).Model().Validation().range;
        Control<QPushButton>(dialog, 1106)->click();
        EXPECT_TRUE(WaitUntilClosed(dialog));
        return dialog.result() == QDialog::Accepted;
    };
    Pick("&Export...");
    EXPECT_EQ(dialogs_.fileChoices.value(0).section('|', 1), "KVR Files (*.kvr)|kvr");
    EXPECT_EQ(dialogs_.messages, QStringList{"Export Completed."});
    const CCaptureStore& store = app_->Doc().Store();
    EXPECT_EQ(range.start, store.DisplayTime(store.PacketAt(2)->relTimeUs));
    EXPECT_EQ(range.end, store.DisplayTime(store.PacketAt(5)->relTimeUs));
    const ByteSpan slice = *KvrSliceBytes(store, range);
    EXPECT_EQ(ReadFile(dialogs_.chosenFile), ReadFile(capture).substr(slice.first, slice.Size()));
}

TEST_F(ExportWiringTest, AFailedExportSaysSoAndTheDialogStaysOpen)
{
    OpenCapture();
    dialogs_.chosenFile = dir_.path() + "/missing/out.csv";
    bool stayedOpen = false;
    dialogs_.onDialog = [&](QDialog& dialog) {
        dialog.show();
        Control<QPushButton>(dialog, 1090)->click();
        Control<QPushButton>(dialog, 1106)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs_.messages.isEmpty(); }, 20000));
        stayedOpen = dialog.isVisible();
        EXPECT_EQ(Control<QLabel>(dialog, 1114)->text(), "");
        EXPECT_TRUE(Control<QPushButton>(dialog, 1106)->isEnabled());
        Control<QPushButton>(dialog, 2)->click();
        return false;
    };
    Pick("&Export...");
    EXPECT_EQ(dialogs_.messages, QStringList{"Export Aborted."});
    EXPECT_TRUE(stayedOpen);
}

TEST_F(ExportWiringTest, StitchJoinsTheChosenNumberedFiles)
{
    const QString first = OpenCapture("rec_0001.kvr");
    const QString second = Simulate("spr", "rec_0002.kvr");
    const QString third = Simulate("spr", "rec_0003.kvr");
    Simulate("spr", "other_0002.kvr");
    app_->Settings().recordFileFolder = dir_.path().toStdString();
    const QString output = dir_.path() + "/Stitched_rec_0001-0003.kvr";
    dialogs_.onDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "352");
        dialog.show();
        QListWidget* bases = Control<QListWidget>(dialog, 1128);
        QListWidget* follow = Control<QListWidget>(dialog, 1129);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1076)->text(), dir_.path());
        EXPECT_EQ(bases->count(), 4);
        EXPECT_EQ(bases->currentItem()->text(), "rec_0001.kvr");
        EXPECT_EQ(follow->count(), 2);
        EXPECT_TRUE(follow->item(0)->isSelected());
        ClickItem(*follow, 1);
        EXPECT_TRUE(follow->item(0)->isSelected());
        EXPECT_TRUE(follow->item(1)->isSelected());
        EXPECT_EQ(Control<QLineEdit>(dialog, 1127)->text(), output);
        ClickItem(*follow, 0);  // unselects both
        EXPECT_FALSE(follow->item(1)->isSelected());
        EXPECT_FALSE(Control<QPushButton>(dialog, 1126)->isEnabled());
        ClickItem(*follow, 1);
        Control<QPushButton>(dialog, 1126)->click();
        EXPECT_FALSE(bases->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, 1124)->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(dialog, 2)->isEnabled());
        EXPECT_EQ(dialog.cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(WaitUntilClosed(dialog));
        return dialog.result() == QDialog::Accepted;
    };
    Pick("Stitch Record Files");
    EXPECT_EQ(dialogs_.messages, QStringList{"Stitch Files Completed."});
    EXPECT_EQ(ReadFile(output), ReadFile(first) + ReadFile(second) + ReadFile(third));
}

TEST_F(ExportWiringTest, StitchFollowsAnotherFolder)
{
    OpenCapture();
    QDir(dir_.path()).mkdir("series");
    Simulate("spr", "series/a_0001.kvr");
    Simulate("spr", "series/a_0002.kvr");
    app_->Settings().recordFileFolder = dir_.path().toStdString();
    dialogs_.chosenFolder = dir_.path() + "/series";
    dialogs_.onDialog = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_EQ(Control<QListWidget>(dialog, 1128)->count(), 0);
        EXPECT_FALSE(Control<QPushButton>(dialog, 1126)->isEnabled());
        Control<QPushButton>(dialog, 1124)->click();
        EXPECT_EQ(Control<QListWidget>(dialog, 1128)->count(), 2);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1127)->text(), dir_.path() + "/series/Stitched_a_0001-0002.kvr");
        EXPECT_TRUE(Control<QPushButton>(dialog, 1126)->isEnabled());
        return false;
    };
    Pick("Stitch Record Files");
    EXPECT_EQ(dialogs_.folderChoices, QStringList{"Select Record Folder|" + dir_.path()});
}

TEST_F(ExportWiringTest, AnAutomaticExportWritesTheDefaultCsvAndClosesWithoutAWord)
{
    const QString capture = OpenCapture();
    QString refusal;
    ASSERT_TRUE(frame_->StartAutomaticExport(&refusal));
    QPointer<CExportDlg> window = frame_->Export().AutomaticWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->Model().Running());
    // The window is shared by the requests: a second one waits for nothing, it is refused.
    EXPECT_FALSE(frame_->StartAutomaticExport(&refusal));
    EXPECT_EQ(refusal, "the export window of an earlier request is still open");
    EXPECT_FALSE(frame_->Action(kCmdFileOpen)->isEnabled());
    EXPECT_FALSE(frame_->Action(kCmdFileExport)->isEnabled());

    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
    EXPECT_TRUE(dialogs_.messages.isEmpty());
    EXPECT_TRUE(frame_->Action(kCmdFileOpen)->isEnabled());
    const std::string text = ReadFile(DefaultCsv(capture));
    const CCaptureStore& store = app_->Doc().Store();
    // "Both" for an automatic export: every packet and every sample.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), 1 + store.PacketCount() + store.SampleCount());

    // Once closed, the next request gets a window of its own and a new name.
    ASSERT_TRUE(frame_->StartAutomaticExport(&refusal));
    EXPECT_TRUE(frame_->Export().AutomaticWindow()->Model().fileName.ends_with("cap_export (1).csv"));
}

TEST_F(ExportWiringTest, ClosingTheFrameStopsARunningAutomaticExport)
{
    OpenCapture();
    ASSERT_TRUE(frame_->StartAutomaticExport(nullptr));
    QPointer<CExportDlg> window = frame_->Export().AutomaticWindow();
    ASSERT_TRUE(window);
    app_.reset();
    EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace kovaro::testing
