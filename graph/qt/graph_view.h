#pragma once
// The graph widget: shows the graph model of one document, painted into one
// back-buffer image per paint and copied to the screen in one block.
#include <QFont>
#include <QImage>
#include <QWidget>

#include "graph/graph_axes.h"
#include "graph/graph_model.h"

namespace kovaro {

class CKvDoc;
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
    void OnUpdate();
    void FollowLive(int64_t newest);
    void CentreOn(int64_t t);
    void ReloadDrawingSettings();
    void SetGraphFont(const QFont& font);
    void SetShowPoints(bool on);
    void SetShowPdRow(bool on);
    void SetSelectedPacket(const CCCPacket* packet);
    // Shows or hides one of the three graphs and stores its switch at once,
    // so that it survives however the application ends. Fitting is the caller's.
    void SetGraphShown(ValueGraph graph, bool on);

    // The picture as the last paint drew it, for tests and the plot command.
    QImage Render();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Draw(QImage& image);

    SettingsBackend& settings_;
    GraphModel model_;
    QFont font_;
    CKvDoc* doc_ = nullptr;
    const CCaptureStore* listening_ = nullptr;
    const CCCPacket* selected_ = nullptr;
    bool currentReversed_ = false;
    bool fitPending_ = false;
    QImage buffer_;
};

}  // namespace kovaro
