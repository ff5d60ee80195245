#pragma once
// The Graph pane of the main frame and the "&Graph" menu: show/hide (F7),
// measuring points, PD packets, auto scroll and the graph font. Each item is
// checked by its state and, but for the first and the font, enabled only
// while the pane is visible; the states go back into the settings.
#include <QObject>
#include <map>

class QAction;
class QMainWindow;
class QMenu;

namespace kovaro {

class CKvApp;
class CDockableGraph;
class CGraphView;
class FrameDialogs;
struct CCCPacket;

enum GraphCommand : int {
    kCmdShowGraph = 310,
    kCmdGraphShowPoints = 32836,
    kCmdGraphShowPdPackets = 32841,
    kCmdGraphAutoScroll = 32802,
    kCmdGraphFontSettings = 32872,
};

class GraphCommands : public QObject {
    Q_OBJECT
public:
    GraphCommands(QMainWindow& frame, CKvApp& app, FrameDialogs& dialogs);
    ~GraphCommands() override;

    CDockableGraph& Pane() { return *pane_; }
    CGraphView& View();
    QAction* Action(int command) const;
    void Run(int command);

    // The document changed: a new capture is attached afresh, a grown one
    // refreshes its ranges and, with auto scroll on, follows its newest sample.
    void OnDocumentUpdate();
    void OnPacketSelected(const CCCPacket* packet);
    void UpdateCommandUi();

signals:
    // A double click on the graph chose the message of this packet.
    void packetChosen(int32_t packetIndex);
    // The graph moved the store's time origin: the list's times all changed.
    void timeOriginChanged();

private:
    void BuildMenu(QMainWindow& frame);
    void Attach();

    CKvApp& app_;
    FrameDialogs& dialogs_;
    CDockableGraph* pane_;
    std::map<int, QAction*> actions_;
    uint64_t attachedGeneration_ = ~uint64_t(0);
};

}  // namespace kovaro
