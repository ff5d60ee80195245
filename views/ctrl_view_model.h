#pragma once
// The control panel without its widgets: the readout texts, the CC status
// classification, VCONN, the direction picture, the peak power text, the
// button states and the layout of the strip.
#include <array>
#include <cstdint>
#include <string>

#include "capture/capture_statistics.h"
#include "device/live_readings.h"

namespace kovaro {

// Which connector picture shows the VBUS current's direction.
enum class DirectionPicture { kHidden, kPositive, kNegative, kNoCurrent };

// Class of a CC voltage seen through a sink's Rd: 0 none, 2 connected but
// between the advertisements, 3 default USB, 4 1.5 A, 5 3.0 A.
int CcClass(int mv);
bool IsRdClass(int ccClass);
// The line's status text, e.g. "vRd-1.5 (CC1)"; empty below class 2.
std::string CcClassText(int ccClass, int line);

struct CtrlReadouts {
    std::string vbusVoltage, vbusCurrent, vbusPower;
    std::string cc1Voltage, cc1Current, cc2Voltage, cc2Current;
    std::string vconnVoltage, vconnPower;
    DirectionPicture picture = DirectionPicture::kHidden;
    std::string ccStatus;
};

// The readouts of calibrated live values.
CtrlReadouts ReadoutsOf(const LiveReadings& cal);

// "Peak VBUS Power\n  ..." for the peaks that are present; empty for none.
std::string PeakPowerText(const CaptureStatistics& statistics);

struct CtrlButtons {
    bool run = false;
    bool pause = false;
    bool clear = false;
};
CtrlButtons CtrlButtonsOf(bool connected, bool capturing, bool hasSamples);

// The state the panel keeps between refreshes: while disconnected the
// readouts are empty but the CC status keeps its last text.
class CtrlViewModel {
public:
    void Refresh(bool connected, const LiveReadings& cal);
    const CtrlReadouts& Readouts() const { return readouts_; }
    // The CC status line is shown with the picture.
    bool StatusShown() const { return readouts_.picture != DirectionPicture::kHidden; }

private:
    CtrlReadouts readouts_;
};

struct CtrlBox {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const CtrlBox&, const CtrlBox&) = default;
};

// Rows of each readout column: the label, the voltage, the current or power.
struct CtrlColumnBoxes {
    CtrlBox label, top, bottom;
};

struct CtrlLayout {
    static constexpr int kMaxHeight = 200;
    CtrlBox picture, ccStatus, vbusPower;
    std::array<CtrlColumnBoxes, 4> columns;  // VBUS, CC1, CC2, VCONN
    CtrlBox run, pause, clear, peak;
    int readoutFontHeight = 0;
    int statusFontHeight = 0;
    int peakFontHeight = 0;
    int Width() const { return peak.x + peak.width + 7; }
};
CtrlLayout LayoutCtrlView(int viewHeight);

// The panel row's height: the stored one, or a quarter of the window up to 100 pixels.
int CtrlRowHeight(int storedHeight, int windowHeight);

}  // namespace kovaro
