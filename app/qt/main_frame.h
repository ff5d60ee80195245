#pragma once
// The only top-level window: the message list above the packet tree and the
// field list, the menu bar, the "Standard" toolbar and the status bar. It
// routes the file and message-list commands and keeps the window's sizes.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "app/command_table.h"
#include "app/driver_install_offer.h"
#include "capture/status_sink.h"

class QAction;
class QMenu;
class QSplitter;

namespace kovaro {

class CKvApp;
class CKvCtrlView;
class CKvLogView;
class DeviceLink;
class LiveCapture;
class CPDPacketTreeView;
class CPDPacketListView;
class FrameDialogs;
class ExportCommands;
class FindFilterCommands;
class GraphCommands;
struct CCCPacket;

class CMainFrame : public QMainWindow, public StatusSink {
    Q_OBJECT
public:
    // The frame owns the analyzer's link from creation to destruction.
    CMainFrame(CKvApp& app, FrameDialogs& dialogs, std::unique_ptr<DeviceLink> link);
    ~CMainFrame() override;

    // File commands, as the menu runs them.
    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    bool OpenDocument(const QString& path);
    // The framework's question for a modified document; false when cancelled.
    bool SaveModified();
    void ChooseListFont();
    void ToggleMessageAutoScroll();
    // After the first check for an analyzer: may ask to install the driver.
    void OfferDriverInstall(bool analyzerOpen);
    void LaunchDriverInstaller();
    // Another program's request for the automatic export of the open capture;
    // false, with a short reason, when it cannot start now.
    bool StartAutomaticExport(QString* refusal);

    // Every view shows the document's present state.
    void UpdateAllViews();
    void UpdateCommandUi();
    // After a finished recording or a new current direction: the title and
    // the views that depend on the whole document.
    void RefreshViewState();
    // The document took another file's name: the title and the recent list show it.
    void ShowDocumentName();
    // The capture engine's text, shown again whenever a prompt leaves the bar.
    void ShowCaptureStatus(const std::string& text);
    // Puts the window's sizes, the list's columns and font and the view flags into the settings.
    void StoreState();

    CKvLogView& LogView() { return *logView_; }
    FindFilterCommands& FindFilter() { return *findFilter_; }
    CKvCtrlView& CtrlView() { return *ctrlView_; }
    LiveCapture& Live() { return *live_; }
    CPDPacketTreeView& TreeView() { return *treeView_; }
    CPDPacketListView& FieldListView() { return *fieldListView_; }
    QSplitter& MainSplitter() { return *mainSplitter_; }
    QSplitter& DetailSplitter() { return *detailSplitter_; }
    QAction* Action(int command) const;
    QMenu* RecentMenuOwner() const { return fileMenu_; }
    QToolBar* StandardToolBar() const { return toolBar_; }
    GraphCommands& Graph() { return *graph_; }
    ExportCommands& Export() { return *export_; }

    // StatusSink: the capture's texts go to the status bar.
    void ShowStatus(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenusAndToolBar();
    void RebuildRecentFiles();
    void RunCommand(int command);
    void OnPacketSelected(CCCPacket* packet);
    void ConnectGraphAndList();
    void ApplyListFont(const QFont& font);
    void UpdateTitle();
    FrameState State() const;

    CKvApp& app_;
    FrameDialogs& dialogs_;
    std::unique_ptr<LiveCapture> live_;
    QString idleText_;
    CKvCtrlView* ctrlView_;
    CKvLogView* logView_;
    FindFilterCommands* findFilter_;
    CPDPacketTreeView* treeView_;
    CPDPacketListView* fieldListView_;
    QSplitter* mainSplitter_;
    QSplitter* detailSplitter_;
    QMenu* fileMenu_ = nullptr;
    std::vector<QAction*> recentActions_;
    QToolBar* toolBar_ = nullptr;
    std::map<int, QAction*> actions_;
    int waitDepth_ = 0;
    DriverInstallOffer driverOffer_;
    GraphCommands* graph_ = nullptr;
    ExportCommands* export_ = nullptr;
};

}  // namespace kovaro
