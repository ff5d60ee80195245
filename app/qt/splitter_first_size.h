#pragma once
// Gives a splitter's leading panes their heights once the splitter has its
// real size. Sizes set before the window is shown are scaled by Qt's layout
// when it first sizes the splitter, and the growing pane would swallow the rest.
#include <QList>
#include <QObject>

class QSplitter;

namespace kovaro {

class SplitterFirstSize : public QObject {
public:
    // Owned by `splitter`; removes itself after the first sizing. The last
    // pane gets what the leading ones leave.
    static void Apply(QSplitter& splitter, QList<int> leadingSizes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SplitterFirstSize(QSplitter& splitter, QList<int> leadingSizes);
    QSplitter& splitter_;
    QList<int> leadingSizes_;
};

}  // namespace kovaro
