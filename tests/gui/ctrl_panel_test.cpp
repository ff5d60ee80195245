// The control panel in the frame's default window: the peak text ends
// inside the panel with every digit shown.
#include <QFontMetrics>
#include <QLabel>

#include "tests/gui/gui_fixture.h"
#include "views/qt/kv_ctrl_view.h"

namespace kovaro::testing {
namespace {

class CtrlPanelTest : public FrameTest {};

TEST_F(CtrlPanelTest, PeakTextFitsTheDefaultWindow)
{
    frame_->show();
    CaptureStatistics stats;
    stats.maxVbusPower = 100000;
    stats.maxVbusPowerMv = 20000;
    stats.maxVbusPowerMa = 5000;
    stats.minVbusPower = -100000;
    stats.minVbusPowerMv = 20000;
    stats.minVbusPowerMa = -5000;
    CKvCtrlView& panel = frame_->CtrlView();
    panel.Refresh(false, {}, &stats);
    const auto* peak = static_cast<const QLabel*>(panel.Control(CKvCtrlView::kPeak));
    ASSERT_TRUE(peak->text().contains("-100.00 [W]")) << peak->text().toStdString();
    EXPECT_LT(panel.width(), panel.Layout().Width());  // the default window is narrower than the strip
    EXPECT_LE(peak->geometry().right(), panel.width());
    EXPECT_LE(QFontMetrics(peak->font()).boundingRect(QRect(), 0, peak->text()).width(), peak->width());

    // A wide window gives the text its full box and font back.
    frame_->resize(panel.Layout().Width() + 50, frame_->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(peak->width(), panel.Layout().peak.width);
    EXPECT_EQ(peak->font().pixelSize(), panel.Layout().peakFontHeight);
}

}  // namespace
}  // namespace kovaro::testing
