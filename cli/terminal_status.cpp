#include "terminal_status.h"

#include <unistd.h>

#include <cstdio>

namespace kovaro::cli {

TerminalStatus::TerminalStatus(bool besideTerminalOutput)
    : terminal_(isatty(STDERR_FILENO) != 0 && !(besideTerminalOutput && isatty(STDOUT_FILENO) != 0))
{
}

TerminalStatus::~TerminalStatus()
{
    if (lineOpen_)
        std::fputc('\n', stderr);
}

void TerminalStatus::ShowStatus(const std::string& text)
{
    if (!terminal_)
        return;
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    lineOpen_ = true;
}

void TerminalStatus::ShowMessage(const std::string& text)
{
    if (lineOpen_)
        std::fputc('\n', stderr);
    lineOpen_ = false;
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace kovaro::cli
