#pragma once
// Status texts of long operations, shown on stderr only when it is a terminal,
// so that scripts reading stdout or stderr see nothing but data and errors.
#include <string>

#include "capture/status_sink.h"

namespace kovaro::cli {

class TerminalStatus : public StatusSink {
public:
    // A command that prints its data while it reads keeps quiet when the
    // data goes to the same terminal, where the two would break each other's lines.
    explicit TerminalStatus(bool besideTerminalOutput = false);
    ~TerminalStatus() override;
    void ShowStatus(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

private:
    bool terminal_;
    bool lineOpen_ = false;
};

}  // namespace kovaro::cli
