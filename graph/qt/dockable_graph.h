#pragma once
// The docking pane "Graph" that holds the graph view over its whole area.
#include <QDockWidget>

namespace kovaro {

class CGraphView;

class CDockableGraph : public QDockWidget {
    Q_OBJECT
public:
    explicit CDockableGraph(CGraphView* view, QWidget* parent = nullptr);
    CGraphView& View() { return *view_; }

private:
    CGraphView* view_;
};

}  // namespace kovaro
