#pragma once
// The control panel strip above the message list: live readouts, CC status,
// VCONN, the direction picture, the peak power and the Run, Pause and Clear
// buttons. The texts and the geometry come from CtrlViewModel; this widget
// shows them and forwards the buttons as frame commands.
#include <QWidget>
#include <map>

#include "views/ctrl_view_model.h"

class QLabel;
class QToolButton;

namespace kovaro {

class CKvCtrlView : public QWidget {
    Q_OBJECT
public:
    // Control ids of the panel, also the widgets' object names.
    enum Control : int {
        kRun = 1000,
        kPause = 1001,
        kVbusVoltage = 1002,
        kPicture = 1003,
        kVbusCurrent = 1004,
        kCc1Voltage = 1005,
        kCc1Current = 1006,
        kCc2Voltage = 1007,
        kCc2Current = 1008,
        kVbusPower = 1009,
        kClear = 1010,
        kVconnVoltage = 1011,
        kVconnPower = 1012,
        kCcStatus = 1120,
        kPeak = 1122,
    };

    explicit CKvCtrlView(QWidget* parent = nullptr);

    // Every tick: the readouts while connected, and the peak text of the
    // document's store (null without a document).
    void Refresh(bool connected, const LiveReadings& cal, const CaptureStatistics* statistics);
    // Every document update: the button states.
    void OnUpdate(bool connected, bool capturing, bool hasSamples);

    QString Text(int control) const;
    QWidget* Control(int control) const;
    const CtrlLayout& Layout() const { return layout_; }

signals:
    // 32771 Run, 32772 Stop, 32800 Clear.
    void command(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLabel* AddLabel(int id, const QString& text, Qt::Alignment alignment);
    QToolButton* AddButton(int id, const QString& text, const QString& image, int command);
    void RunLayout();
    void ShowPicture();
    void FitPeakText();

    CtrlViewModel model_;
    CtrlLayout layout_;
    std::map<int, QWidget*> controls_;
    QLabel* columnLabels_[4] = {};
    DirectionPicture shownPicture_ = DirectionPicture::kHidden;
};

}  // namespace kovaro
