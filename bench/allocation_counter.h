#pragma once
// Counts heap allocations made by the benchmark process, so that a benchmark
// can report allocations per item next to its throughput.
#include <atomic>
#include <cstddef>

namespace kovaro::bench {

std::size_t AllocationCount();

}  // namespace kovaro::bench
