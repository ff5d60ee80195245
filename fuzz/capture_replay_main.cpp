// Runs a logic-capture fuzz target without libFuzzer: over the files named on
// the command line, then over mutations of the target's seeds for a bounded
// number of rounds and time. CI runs it this way.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "fuzz/capture_fuzz_seeds.h"
#include "fuzz/replay_args.h"


namespace {

void Mutate(std::vector<uint8_t>& input, std::mt19937& random)
{
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !input.empty(); ++e) {
        const size_t at = random() % input.size();
        switch (random() % 5) {
        case 0: input[at] ^= uint8_t(1u << (random() % 8)); break;
        case 1: input[at] = uint8_t(random()); break;
        case 2: input.resize(at); break;
        case 3: input.insert(input.begin() + std::ptrdiff_t(at), uint8_t(random())); break;
        default: input.erase(input.begin() + std::ptrdiff_t(at)); break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [rounds, seconds] = ReplayNamedFiles(argc, argv);
    const std::vector<std::vector<uint8_t>> seeds = CaptureFuzzSeeds();
    std::mt19937 random(20261219);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int done = 0;
    for (; done < rounds && (seconds <= 0 || std::chrono::steady_clock::now() < deadline); ++done) {
        std::vector<uint8_t> input = seeds[size_t(done) % seeds.size()];
        if (done >= int(seeds.size()))
            Mutate(input, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("replayed %d generated inputs\n", done);
    return 0;
}
