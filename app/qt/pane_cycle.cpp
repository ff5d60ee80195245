#include "app/qt/pane_cycle.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace kovaro {

int NextPane(int current, int count, bool forward)
{
    if (count <= 0)
        return -1;
    if (current < 0)
        return forward ? 0 : count - 1;
    return (current + (forward ? 1 : count - 1)) % count;
}

void InstallPaneCycle(QWidget& window, std::vector<QWidget*> panes)
{
    auto move = [panes](bool forward) {
        const QWidget* focus = QApplication::focusWidget();
        int current = -1;
        for (size_t i = 0; i < panes.size(); ++i)
            if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
                current = int(i);
        // Hidden panes are passed over.
        for (size_t tries = 0; tries < panes.size(); ++tries) {
            current = NextPane(current, int(panes.size()), forward);
            if (panes[size_t(current)]->isVisible()) {
                panes[size_t(current)]->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
    };
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), &window);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), &window);
    next->setContext(Qt::WindowShortcut);
    previous->setContext(Qt::WindowShortcut);
    QObject::connect(next, &QShortcut::activated, &window, [move] { move(true); });
    QObject::connect(previous, &QShortcut::activated, &window, [move] { move(false); });
}

}  // namespace kovaro
