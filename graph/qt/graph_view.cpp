#include "graph/qt/graph_view.h"

#include <QPainter>
#include <QPointer>

#include "app/settings_backend.h"
#include "capture/kv_doc.h"
#include "graph/qt/graph_image.h"
#include "graph/qt/graph_button_bar.h"
#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

namespace {

struct GraphSwitchKey {
    const char* key;
    bool GraphViewState::*member;
};
constexpr GraphSwitchKey kGraphKeys[] = {
    {"EnableGraphVoltage", &GraphViewState::showVoltGraph},
    {"EnableGraphCurrent", &GraphViewState::showCurrGraph},
    {"EnableGraphWattage", &GraphViewState::showWattGraph},
};

// The size the pane asks for when it is docked; it may be made smaller,
// where the plot keeps at least one pixel.
constexpr int kHintWidth = 640;
constexpr int kHintHeight = 240;

}  // namespace

CGraphView::CGraphView(SettingsBackend& settings, const QFont& font, QWidget* parent)
    : QWidget(parent), settings_(settings)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    buttons_ = std::make_unique<GraphButtonBar>(*this, [this](int command) { RunButton(command); });
    for (size_t i = 0; i < std::size(kGraphKeys); ++i) {
        const GraphSwitchKey& k = kGraphKeys[i];
        if (const auto v = settings_.ReadInteger(k.key))
            model_.State().*k.member = *v != 0;
        storedGraphSwitches_[i] = model_.State().*k.member;
    }
    model_.Settings() = DrawingSettings::Load(settings_);
    SetGraphFont(font);
}

CGraphView::~CGraphView()
{
    for (const GraphSwitchKey& k : kGraphKeys)
        settings_.WriteInteger(k.key, model_.State().*k.member ? 1 : 0);
}

QSize CGraphView::sizeHint() const { return QSize(kHintWidth, kHintHeight); }

void CGraphView::AttachDocument(CKvDoc* doc, bool currentReversed, bool showPdRow, bool showPoints)
{
    doc_ = doc;
    selected_ = nullptr;
    model_.State().showPdRow = showPdRow;
    model_.State().showPoints = showPoints;
    model_.SetWindowSize(width(), height());
    const CCaptureStore* store = doc ? &doc->Store() : nullptr;
    if (store && store != listening_) {
        // The store outlives no view of ours: the guard drops the call once we are gone.
        QPointer<CGraphView> self(this);
        doc->Store().AddTimeOriginListener([self](int64_t change) {
            if (self) {
                self->controller_.ShiftTimes(change);
                self->update();
            }
        });
        listening_ = store;
    }
    model_.Attach(store, currentReversed);
    controller_.Attach(doc);
    UpdateButtons();
    currentReversed_ = currentReversed;
    // Attached before the pane had its size: fit again on the first paint.
    fitPending_ = !isVisible();
    update();
}

void CGraphView::SetCurrentReversed(bool currentReversed)
{
    currentReversed_ = currentReversed;
    model_.SetCurrentReversed(currentReversed);
    UpdateButtons();
    update();
}

void CGraphView::OnUpdate()
{
    model_.OnUpdate();
    update();
}

void CGraphView::FollowLive(int64_t newest)
{
    if (model_.FollowLive(newest))
        update();
}

void CGraphView::CentreOn(int64_t t)
{
    model_.CentreOn(t);
    update();
}

void CGraphView::ReloadDrawingSettings()
{
    model_.Settings() = DrawingSettings::Load(settings_);
    UpdateButtons();
    update();
}

void CGraphView::SetGraphFont(const QFont& font)
{
    font_ = font;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    model_.SetFontHeight(pixels);
    update();
}

void CGraphView::SetShowPoints(bool on)
{
    model_.State().showPoints = on;
    update();
}

void CGraphView::SetShowPdRow(bool on)
{
    model_.State().showPdRow = on;
    UpdateButtons();
    update();
}

void CGraphView::StoreGraphSwitches()
{
    for (size_t i = 0; i < std::size(kGraphKeys); ++i) {
        const bool on = model_.State().*kGraphKeys[i].member;
        if (on != storedGraphSwitches_[i])
            settings_.WriteInteger(kGraphKeys[i].key, on ? 1 : 0);
        storedGraphSwitches_[i] = on;
    }
}

void CGraphView::SetSelectedPacket(const CCCPacket* packet)
{
    selected_ = packet;
    update();
}

void CGraphView::Draw(QImage& image)
{
    PaintGraphImage(model_, image, font_, selected_);
}

QImage CGraphView::Render()
{
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    Draw(image);
    PaintOverlay(image);
    return image;
}

void CGraphView::paintEvent(QPaintEvent*)
{
    if (fitPending_) {
        fitPending_ = false;
        model_.SetWindowSize(width(), height());
        model_.Layout();
        model_.Attach(model_.Store(), currentReversed_);
    }
    const QSize bufferSize(std::max(width(), 1), std::max(height(), 1));
    if (buffer_.size() != bufferSize) {
        buffer_ = QImage(bufferSize, QImage::Format_RGB32);
        bufferCurrent_ = false;
    }
    if (!bufferCurrent_) {
        Draw(buffer_);
        bufferCurrent_ = true;
        PlaceButtons();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
    QtGraphPainter overlay(painter, font_);
    controller_.PaintOverlay(overlay);
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    model_.SetWindowSize(width(), height());
    PlaceButtons();
    QWidget::resizeEvent(event);
}

}  // namespace kovaro
