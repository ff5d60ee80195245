// Runs the fuzz target without libFuzzer: over the files named on the command
// line, and over inputs mutated from small well-formed record files for a
// bounded number of rounds and time. CI runs it this way.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/replay_args.h"


namespace {

void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Leading blocks, samples and edge blocks of both channels carrying
// half/full pulse trains: enough structure for mutations to reach deep.
std::vector<uint8_t> SeedFile(std::mt19937& random)
{
    std::vector<uint8_t> file(128, 0);
    PutLe16(file, 0, 0xFFF0);
    PutLe16(file, 64, 0xFFF0);
    uint8_t counter = 0, sequence = 0, edge[2] = {1, 1};
    uint32_t stamp = random() % 1000;
    const int blocks = 8 + int(random() % 120);
    for (int k = 0; k < blocks; ++k) {
        std::vector<uint8_t> block(64, 0);
        if (random() % 6 == 0) {
            PutLe16(block, 0, uint16_t(0x2000 | (1 + random() % 3)));
            for (int r = 0; r < 3; ++r) {
                std::memcpy(&block[2 + 16 * r], &stamp, 4);
                PutLe16(block, 6 + 16 * r, uint16_t(5000 + random() % 15000));
                PutLe16(block, 8 + 16 * r, uint16_t(random()));
            }
        } else {
            const int channel = int(random() % 2);
            PutLe16(block, 0, uint16_t(sequence | counter << 4 | channel << 14));
            std::memcpy(&block[2], &stamp, 4);
            for (int i = 8; i < 64; ++i) {
                edge[channel] = uint8_t(edge[channel] + (random() % 3 == 0 ? 8 : 4));
                block[size_t(i)] = edge[channel];
            }
            if (++sequence == 8) {
                sequence = 0;
                ++counter;
            }
        }
        stamp += 40 + random() % 200;
        file.insert(file.end(), block.begin(), block.end());
    }
    return file;
}

void Mutate(std::vector<uint8_t>& file, std::mt19937& random)
{
    const int edits = 1 + int(random() % 16);
    for (int e = 0; e < edits && !file.empty(); ++e) {
        const size_t at = random() % file.size();
        switch (random() % 6) {
        case 0: file[at] ^= uint8_t(1u << (random() % 8)); break;
        case 1: file[at] = uint8_t(random()); break;
        case 2: file.resize(at); break;
        case 3:  // an information block with whatever entries
            if (at + 64 <= file.size()) {
                file[at - at % 64] = 0xF0;
                file[at - at % 64 + 1] = 0xFF;
            }
            break;
        case 4: file.insert(file.begin() + ptrdiff_t(at), uint8_t(random())); break;
        default: std::memset(&file[at], 0x55, std::min<size_t>(file.size() - at, 8)); break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [rounds, seconds] = ReplayNamedFiles(argc, argv);
    std::mt19937 random(20261218);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int done = 0;
    for (; done < rounds && (seconds <= 0 || std::chrono::steady_clock::now() < deadline); ++done) {
        std::vector<uint8_t> file = SeedFile(random);
        if (done % 4)
            Mutate(file, random);
        LLVMFuzzerTestOneInput(file.data(), file.size());
    }
    std::printf("replayed %d generated inputs\n", done);
    return 0;
}
