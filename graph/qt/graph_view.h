#pragma once
// The graph widget: shows the graph model of one document, painted into one
// back-buffer image per paint and copied to the screen in one block.
#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "graph/graph_controller.h"
#include "graph/graph_model.h"

class QMenu;

namespace kovaro {

class CKvDoc;
class GraphButtonBar;
class SettingsBackend;
struct CCCPacket;

class CGraphView : public QWidget {
    Q_OBJECT
public:
    // Reads the graph switches and the drawing settings from `settings`; the
    // switches are written back when they change and when the view is destroyed.
    CGraphView(SettingsBackend& settings, const QFont& font, QWidget* parent = nullptr);
    ~CGraphView() override;

    GraphModel& Model() { return model_; }
    void AttachDocument(CKvDoc* doc, bool currentReversed, bool showPdRow, bool showPoints);
    void SetCurrentReversed(bool currentReversed);
    void OnUpdate();
    void FollowLive(int64_t newest);
    void CentreOn(int64_t t);
    void ReloadDrawingSettings();
    void SetGraphFont(const QFont& font);
    void SetShowPoints(bool on);
    void SetShowPdRow(bool on);
    void SetSelectedPacket(const CCCPacket* packet);

    // The picture as the last paint drew it, for tests and the plot command.
    QImage Render();
    QSize sizeHint() const override;

    GraphController& Controller() { return controller_; }
    GraphButtonBar& Buttons() { return *buttons_; }
    // A button's command, as a click on it.
    void RunButton(int command);
    // A context-menu command: the marker and origin commands take the point of the right click.
    void RunContextCommand(int command);
    // The same commands as the frame routes them to the docked graph: they take the cursor's time.
    void RunFrameCommand(int command);
    // The context menu with the states of the moment.
    QMenu* ContextMenu();

signals:
    // A double click chose the message with this packet index.
    void packetChosen(int32_t packetIndex);
    void timeOriginChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Draw(QImage& image);
    // Every repaint the view asks for itself redraws the curves; what is
    // drawn over them (markers, cursor, band) repaints through Repaint(Overlay).
    void update()
    {
        bufferCurrent_ = false;
        QWidget::update();
    }
    void Repaint(GraphRepaint what);
    void RunResult(const GraphController::CommandResult& result);
    void UpdateButtons();
    // Writes the graph switches that changed since they were read or last
    // written, so that they survive however the application ends.
    void StoreGraphSwitches();
    void PlaceButtons();
    void PaintOverlay(QImage& image);
    void ApplyPointer();

    SettingsBackend& settings_;
    GraphModel model_;
    QFont font_;
    CKvDoc* doc_ = nullptr;
    const CCaptureStore* listening_ = nullptr;
    const CCCPacket* selected_ = nullptr;
    bool currentReversed_ = false;
    bool fitPending_ = false;
    QImage buffer_;
    std::array<bool, 3> storedGraphSwitches_{};
    GraphController controller_{model_};
    std::unique_ptr<GraphButtonBar> buttons_;
    bool bufferCurrent_ = false;
    QSize placedFor_;
    int32_t placedPlotHeight_ = -1;
    QMenu* menu_ = nullptr;
};

}  // namespace kovaro
