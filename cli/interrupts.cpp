#include "interrupts.h"

#include <atomic>

namespace kovaro::cli {
namespace {

// Set from the signal handler, so it must be lock-free.
std::atomic<bool> raised{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { raised.store(true, std::memory_order_relaxed); }

}  // namespace

InterruptGuard::InterruptGuard()
{
    raised.store(false, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptGuard::~InterruptGuard()
{
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool InterruptGuard::Raised() { return raised.load(std::memory_order_relaxed); }

}  // namespace kovaro::cli
