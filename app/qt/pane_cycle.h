#pragma once
// F6 and Shift+F6 move the keyboard focus to the next and the previous pane
// of the window, in a ring, as the keyboard's only way into the detail panes.
#include <vector>

class QWidget;

namespace kovaro {

// The pane after (or before) `current` in a ring of `count`; -1 (no pane has
// the focus) gives the first pane forward and the last one backward.
int NextPane(int current, int count, bool forward);

// Installs the two keys on `window` for `panes`, in their ring order.
void InstallPaneCycle(QWidget& window, std::vector<QWidget*> panes);

}  // namespace kovaro
