#include "app/qt/splitter_first_size.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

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
        // A stored size below what the first row needs now (a row that gained a
        // field) would be corrected by the splitter on the next resize, at the
        // second row's expense.
        if (splitter_.count() == 2) {
            const QSize least = splitter_.widget(0)->minimumSizeHint().expandedTo(splitter_.widget(0)->minimumSize());
            const int first =
                std::max(firstSize_, splitter_.orientation() == Qt::Vertical ? least.height() : least.width());
            if (total > first)
                splitter_.setSizes({first, total - first});
        }
        splitter_.removeEventFilter(this);
        deleteLater();
    }
    return false;
}

}  // namespace kovaro
