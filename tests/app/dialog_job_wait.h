#pragma once
// A file dialog's worker, waited for the way its one-second timer waits, but
// polled every millisecond.
#include <chrono>
#include <optional>
#include <thread>

#include "export/job_texts.h"

namespace kovaro::test {

template <class Model>
std::optional<JobCompletion> WaitForCompletion(Model& model)
{
    for (int i = 0; i < 20000; ++i) {
        if (auto done = model.Tick())
            return done;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

}  // namespace kovaro::test
