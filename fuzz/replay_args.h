#pragma once
// The replay runners' command line: files to run once, then --rounds N
// generated inputs for at most --seconds S.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

struct ReplayArgs {
    int rounds = 0;
    double seconds = 0;
};

// Runs the target over every file named and returns the limits.
inline ReplayArgs ReplayNamedFiles(int argc, char** argv)
{
    ReplayArgs args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            args.rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            args.seconds = std::atof(argv[++i]);
        } else {
            std::ifstream in(argv[i], std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
    }
    return args;
}
