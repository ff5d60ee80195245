#pragma once
// The graph's image buttons: children of the view, placed by the button
// layout, shown and pictured by the view's state. They take no focus, so the
// arrow keys stay with the graph.
#include <QAbstractButton>
#include <QHash>
#include <QPixmap>
#include <functional>
#include <map>

#include "graph/graph_buttons.h"

namespace kovaro {

class GraphImageButton : public QAbstractButton {
public:
    GraphImageButton(const QString& caption, QWidget* parent);
    void SetPicture(const QPixmap& picture);
    const QString& PictureName() const { return pictureName_; }
    void SetPictureName(const QString& name) { pictureName_ = name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QString pictureName_;
};

class GraphButtonBar {
public:
    GraphButtonBar(QWidget& view, std::function<void(int command)> clicked);

    // Places the buttons for the present geometry; a change of size renders the pictures anew.
    void Place(const GraphGeometry& g);
    // Visibility and pictures from the view's state and the drawing settings.
    void Update(const GraphViewState& state, const DrawingSettings& settings);

    GraphImageButton* Button(int command) const;
    bool SmallButtons() const { return layout_.smallButtons; }

private:
    QPixmap Picture(const QString& name, QSize size);

    QWidget& view_;
    std::map<int, GraphImageButton*> buttons_;
    ButtonLayout layout_;
    QHash<QString, QPixmap> pictures_;
};

}  // namespace kovaro
