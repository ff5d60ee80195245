#pragma once
// While an InterruptGuard lives, Ctrl-C, SIGTERM and SIGHUP (the terminal
// was closed) only raise a flag, so a command can finish or abort its file
// cleanly before the program exits.
#include <csignal>

namespace kovaro::cli {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static bool Raised();

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
};

}  // namespace kovaro::cli
