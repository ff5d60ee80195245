#include "app/qt/splitter_first_size.h"

#include <QEvent>
#include <QSplitter>

namespace kovaro {

SplitterFirstSize::SplitterFirstSize(QSplitter& splitter, int firstSize)
    : QObject(&splitter), splitter_(splitter), firstSize_(firstSize)
{
}

void SplitterFirstSize::Apply(QSplitter& splitter, int firstSize)
{
    splitter.installEventFilter(new SplitterFirstSize(splitter, firstSize));
}

bool SplitterFirstSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &splitter_ && event->type() == QEvent::Show) {
        const int total = (splitter_.orientation() == Qt::Vertical ? splitter_.height() : splitter_.width()) -
                          splitter_.handleWidth() * (splitter_.count() - 1);
        if (splitter_.count() == 2 && total > firstSize_)
            splitter_.setSizes({firstSize_, total - firstSize_});
        splitter_.removeEventFilter(this);
        deleteLater();
    }
    return false;
}

}  // namespace kovaro
