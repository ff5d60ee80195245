#pragma once
// Where long store operations report to: the status bar, a blocking message
// and the wait cursor. The GUI and the command-line tool implement it.
#include <string>

namespace kovaro {

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

}  // namespace kovaro
