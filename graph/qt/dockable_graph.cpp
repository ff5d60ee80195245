#include "graph/qt/dockable_graph.h"

#include "graph/qt/graph_view.h"

namespace kovaro {

CDockableGraph::CDockableGraph(CGraphView* view, QWidget* parent)
    : QDockWidget(QStringLiteral("Graph"), parent), view_(view)
{
    setObjectName(QStringLiteral("Graph"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWidget(view_);
    setFocusProxy(view_);
}

}  // namespace kovaro
