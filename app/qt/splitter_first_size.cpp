#include "app/qt/splitter_first_size.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace kovaro {

SplitterFirstSize::SplitterFirstSize(QSplitter& splitter, QList<int> leadingSizes)
    : QObject(&splitter), splitter_(splitter), leadingSizes_(std::move(leadingSizes))
{
}

void SplitterFirstSize::Apply(QSplitter& splitter, QList<int> leadingSizes)
{
    splitter.installEventFilter(new SplitterFirstSize(splitter, std::move(leadingSizes)));
}

bool SplitterFirstSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &splitter_ && event->type() == QEvent::Show) {
        const bool vertical = splitter_.orientation() == Qt::Vertical;
        int rest = (vertical ? splitter_.height() : splitter_.width()) -
                   splitter_.handleWidth() * (splitter_.count() - 1);
        if (splitter_.count() == leadingSizes_.size() + 1) {
            // A stored size below what a pane needs now (a row that gained a
            // field) would be corrected by the splitter on the next resize, at
            // the last pane's expense.
            QList<int> sizes;
            for (int i = 0; i < leadingSizes_.size(); ++i) {
                const QWidget* pane = splitter_.widget(i);
                const QSize least = pane->minimumSizeHint().expandedTo(pane->minimumSize());
                sizes.append(std::max(leadingSizes_[i], vertical ? least.height() : least.width()));
                rest -= sizes.back();
            }
            sizes.append(rest);
            if (rest > 0)
                splitter_.setSizes(sizes);
        }
        splitter_.removeEventFilter(this);
        deleteLater();
    }
    return false;
}

}  // namespace kovaro
