// The graph view's input: mouse, wheel, keys, buttons and the context menu,
// forwarded to the graph's controller, and the repaints it asks for.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "graph/graph_context_menu.h"
#include "graph/qt/graph_button_bar.h"
#include "graph/qt/graph_view.h"
#include "graph/qt/qt_graph_painter.h"

namespace kovaro {

namespace {

// The commands that switch graphs change which buttons are shown.
bool ChangesButtons(int command)
{
    return command == kCmdGraphEnableVoltage || command == kCmdGraphEnableCurrent || command == kCmdGraphEnableWattage;
}

}  // namespace

void CGraphView::Repaint(GraphRepaint what)
{
    if (what == GraphRepaint::All)
        update();
    else if (what == GraphRepaint::Overlay)
        QWidget::update();
}

void CGraphView::PlaceButtons()
{
    model_.Layout();
    if (placedFor_ == size() && placedPlotHeight_ == model_.Geometry().plotHeight)
        return;
    placedFor_ = size();
    placedPlotHeight_ = model_.Geometry().plotHeight;
    buttons_->Place(model_.Geometry());
    UpdateButtons();
}

void CGraphView::UpdateButtons() { buttons_->Update(model_.State(), model_.Settings()); }

void CGraphView::PaintOverlay(QImage& image)
{
    QPainter painter(&image);
    QtGraphPainter overlay(painter, font_);
    controller_.PaintOverlay(overlay);
}

void CGraphView::ApplyPointer()
{
    switch (controller_.Pointer()) {
    case GraphPointer::Arrow: unsetCursor(); break;
    case GraphPointer::SizeHorizontal: setCursor(Qt::SizeHorCursor); break;
    case GraphPointer::SizeAll: setCursor(Qt::SizeAllCursor); break;
    case GraphPointer::Cross: setCursor(Qt::CrossCursor); break;
    }
}

void CGraphView::RunButton(int command)
{
    if (!model_.Store())
        return;
    Repaint(controller_.Button(command));
    UpdateButtons();
    StoreGraphSwitches();
}

void CGraphView::RunResult(const GraphController::CommandResult& result)
{
    Repaint(result.repaint);
    if (result.originChanged)
        emit timeOriginChanged();
}

void CGraphView::RunContextCommand(int command)
{
    RunResult(controller_.RunCommand(command));
    if (ChangesButtons(command))
        UpdateButtons();
}

void CGraphView::RunFrameCommand(int command) { RunResult(controller_.RunCommand(command, CommandTime::Cursor)); }

QMenu* CGraphView::ContextMenu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("Graph"));
    }
    menu_->clear();
    QMenu* into = menu_;
    for (const GraphMenuEntry& e : GraphContextMenu()) {
        switch (e.kind) {
        case GraphMenuEntry::Separator: into->addSeparator(); break;
        case GraphMenuEntry::SubmenuBegin: into = menu_->addMenu(QString::fromUtf8(e.label)); break;
        case GraphMenuEntry::SubmenuEnd: into = menu_; break;
        case GraphMenuEntry::Item: {
            QAction* action = into->addAction(QString::fromUtf8(e.label));
            action->setData(e.command);
            action->setCheckable(e.checkable);
            action->setChecked(controller_.CommandChecked(e.command));
            action->setEnabled(controller_.CommandEnabled(e.command));
            const int command = e.command;
            connect(action, &QAction::triggered, this, [this, command] { RunContextCommand(command); });
            break;
        }
        }
    }
    return menu_;
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton: Repaint(controller_.LeftPress(p.x(), p.y())); break;
    case Qt::RightButton:
        Repaint(controller_.RightPress(p.x(), p.y()));
        break;
    case Qt::MiddleButton: Repaint(controller_.MiddlePress()); break;
    default: QWidget::mousePressEvent(event); return;
    }
    ApplyPointer();
    event->accept();
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Repaint(controller_.MouseMove(p.x(), p.y()));
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Repaint(controller_.LeftRelease());
    } else if (event->button() == Qt::RightButton) {
        const auto up = controller_.RightRelease(p.x(), p.y());
        Repaint(up.repaint);
        ApplyPointer();
        if (up.showMenu && model_.Store())
            ContextMenu()->popup(event->globalPosition().toPoint());
        return;
    } else {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    ApplyPointer();
}

void CGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    GraphRepaint repaint = GraphRepaint::None;
    const std::optional<int32_t> packet = controller_.DoubleClick(event->position().toPoint().x(), repaint);
    Repaint(repaint);
    if (packet)
        emit packetChosen(*packet);
}

void CGraphView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0 || !model_.Store()) {
        event->ignore();  // a horizontal wheel is not ours
        return;
    }
    Repaint(controller_.Wheel(steps > 0));
    event->accept();
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    static constexpr std::pair<int, GraphKey> kKeys[] = {
        {Qt::Key_Left, GraphKey::Left},     {Qt::Key_Right, GraphKey::Right},       {Qt::Key_Up, GraphKey::Up},
        {Qt::Key_Down, GraphKey::Down},     {Qt::Key_PageUp, GraphKey::PageUp},     {Qt::Key_PageDown, GraphKey::PageDown},
        {Qt::Key_Home, GraphKey::Home},
    };
    for (const auto& [key, graphKey] : kKeys) {
        if (event->key() == key && model_.Store()) {
            Repaint(controller_.Key(graphKey));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void CGraphView::leaveEvent(QEvent* event)
{
    // The cursor leaves with the mouse; coordinates far outside the plot say so.
    if (!controller_.LeftDown() && !controller_.ZoomRectActive())
        Repaint(controller_.MouseMove(-1, -1) | GraphRepaint::Overlay);
    QWidget::leaveEvent(event);
}

}  // namespace kovaro
