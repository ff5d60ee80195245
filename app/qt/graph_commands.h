#pragma once
// The Graph pane of the main frame and the "&Graph" menu: show/hide (F7),
// measuring points, PD packets, auto scroll, the graph font and the drawing
// settings. Each toggle is checked by its state and, but for the first,
// enabled only while the pane is visible; a changed state is stored at once.
#include <QObject>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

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
    kCmdGraphDrawingSettings = 32921,
};

class GraphCommands : public QObject {
    Q_OBJECT
public:
    GraphCommands(QMainWindow& frame, CKvApp& app, FrameDialogs& dialogs);
    ~GraphCommands() override;

    CDockableGraph& Pane() { return *pane_; }
    CGraphView& View();
    QAction* Action(int command) const;
    // The graph is drawn with wide fixed margins for its axis texts, callouts
    // and read-outs, so every pixel of height counts: the pane takes what the
    // window leaves below its bars and the rows above (`rowsIdeal` with the
    // detail row at its ideal height, `rowsLeast` at its minimum), as
    // GraphPaneHeight shares it.
    void FitPaneHeight(QMainWindow& frame, int rowsIdeal, int rowsLeast);
    // The four toggles as one group of the frame's toolbar, in front of the record settings.
    void AddToToolBar(QToolBar& bar);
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
