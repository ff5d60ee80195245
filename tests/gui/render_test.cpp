// The main window of an opened capture, painted: the row colours must reach
// the pixels, offscreen and on a real X server.
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "gui_fixture.h"
#include "views/qt/kv_log_view.h"

namespace kovaro::testing {
namespace {

// Opens a capture, shows the window and checks the colours of four rows in
// a picture of the window; the picture goes to `png` when one is named.
void RenderAndCheck(CMainFrame& frame, CKvDoc& doc, const QString& capture, const QString& png)
{
    ASSERT_TRUE(frame.OpenDocument(capture));
    frame.show();
    CKvLogView& list = frame.LogView();
    list.ContextMenuFor(2);
    ASSERT_TRUE(list.RunCommand(kCmdSetMarkerA));
    list.SelectRow(3);
    ASSERT_EQ(doc.Store().markerAPacket, list.Model().RowPacket(2));

    const QImage image = frame.grab().toImage();
    if (!png.isEmpty()) {
        ASSERT_TRUE(image.save(png));
    }
    auto pixelOfRow = [&](int row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        // Inside the cell, right of the text: the row's own background.
        const QPoint inList(cell.right() - 2, cell.center().y());
        const QPoint inWindow = list.viewport()->mapTo(&frame, inList);
        return image.pixelColor(inWindow * image.devicePixelRatio());
    };
    EXPECT_EQ(pixelOfRow(0), QColor(240, 240, 240));
    EXPECT_EQ(pixelOfRow(1), QColor(255, 255, 255));
    EXPECT_EQ(pixelOfRow(2), QColor(255, 128, 0));
    EXPECT_EQ(pixelOfRow(3), QColor(100, 100, 255));
}

TEST_F(FrameTest, PaintedRowsShowTheirColours)
{
    RenderAndCheck(*frame_, app_->Doc(), Simulate("vdm", "vdm.kvr"), {});
}

// Run by XvfbRender inside the X server it started; skipped otherwise.
TEST_F(FrameTest, RenderOnDisplayChild)
{
    const QString png = qEnvironmentVariable("KOVARO_RENDER_PNG");
    if (png.isEmpty())
        GTEST_SKIP() << "runs only inside XvfbRender";
    RenderAndCheck(*frame_, app_->Doc(), Simulate("vdm", "vdm.kvr"), png);
}

TEST(XvfbRender, MainWindowOnAnXServer)
{
    EnsureApp();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no X server to start: Xvfb is missing (Debian package xvfb)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Xvfb picks a free display and writes its number once it accepts clients.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        const std::string path = xvfb.toStdString();
        execl(path.c_str(), path.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string display;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
        display.push_back(c);
    close(ready[0]);
    if (display.empty()) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }

    const QString png = dir.path() + "/main-window.png";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromStdString(display));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KOVARO_RENDER_PNG", png);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FrameTest.RenderOnDisplayChild"});
    const bool finished = child.waitForFinished(-1);
    const QByteArray output = child.readAll();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);

    ASSERT_TRUE(finished);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << output.toStdString();
    EXPECT_GE(image.width(), 1200);
}

}  // namespace
}  // namespace kovaro::testing
