#include "interrupts.h"

#include <atomic>

namespace kovaro::cli {
namespace {

// Set from the signal handler, so it must be lock-free.
std::atomic<bool> raised{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { raised.store(true, std::memory_order_relaxed); }

// A signal the caller ignores stays ignored: under nohup a closed terminal
// must not stop a recording.
void Catch(int signal, struct sigaction& previous)
{
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

InterruptGuard::InterruptGuard()
{
    raised.store(false, std::memory_order_relaxed);
    Catch(SIGINT, previousInt_);
    Catch(SIGTERM, previousTerm_);
    Catch(SIGHUP, previousHup_);
}

InterruptGuard::~InterruptGuard()
{
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
}

bool InterruptGuard::Raised() { return raised.load(std::memory_order_relaxed); }

}  // namespace kovaro::cli
