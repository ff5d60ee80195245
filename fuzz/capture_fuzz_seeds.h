#pragma once
// Each logic-capture fuzz target names well-formed inputs to start from; the
// replay runner mutates them when libFuzzer is not there.
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> CaptureFuzzSeeds();
