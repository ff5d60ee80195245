#pragma once
// The one Qt application of the widget benchmarks, offscreen unless a
// platform is chosen.
#include <QApplication>

namespace kovaro::bench {

inline void EnsureOffscreenApp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kovaro_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace kovaro::bench
