#pragma once
// Gives a splitter's first pane its height once the splitter has its real
// size. Sizes set before the window is shown are scaled by Qt's layout when
// it first sizes the splitter, and the growing pane would swallow the rest.
#include <QObject>

class QSplitter;

namespace kovaro {

class SplitterFirstSize : public QObject {
public:
    // Owned by `splitter`; removes itself after the first sizing.
    static void Apply(QSplitter& splitter, int firstSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SplitterFirstSize(QSplitter& splitter, int firstSize);
    QSplitter& splitter_;
    int firstSize_;
};

}  // namespace kovaro
