// Runs a fuzz target without libFuzzer: over every file named on the command
// line (folders stand for the files in them), then over inputs mutated from
// those files for a bounded number of rounds and time. CI runs it this way
// over the seed corpus.
#include <algorithm>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

Input ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Input((std::istreambuf_iterator<char>(in)), {});
}

void AddInputs(const std::filesystem::path& path, std::vector<Input>& inputs)
{
    if (!std::filesystem::is_directory(path)) {
        inputs.push_back(ReadAll(path));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same rounds on every machine
    for (const auto& file : files)
        inputs.push_back(ReadAll(file));
}

void Mutate(Input& file, std::mt19937& random)
{
    const int edits = 1 + int(random() % 16);
    for (int e = 0; e < edits && !file.empty(); ++e) {
        const size_t at = random() % file.size();
        switch (random() % 7) {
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
        case 5: {  // a block moved elsewhere, as a lost or repeated transfer would
            const size_t from = (random() % (file.size() / 64 + 1)) * 64;
            if (from + 64 <= file.size())
                file.insert(file.begin() + ptrdiff_t(at - at % 64), file.begin() + ptrdiff_t(from),
                            file.begin() + ptrdiff_t(from + 64));
            break;
        }
        default: std::memset(&file[at], 0x55, std::min<size_t>(file.size() - at, 8)); break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 0;
    double seconds = 0;
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else
            AddInputs(argv[i], inputs);
    }
    for (const Input& input : inputs)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    if (inputs.empty() && rounds > 0) {
        std::fprintf(stderr, "%s: no inputs to mutate\n", argv[0]);
        return 1;
    }
    std::mt19937 random(20261218);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int done = 0;
    for (; done < rounds && (seconds <= 0 || std::chrono::steady_clock::now() < deadline); ++done) {
        Input input = inputs[random() % inputs.size()];
        Mutate(input, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("replayed %zu inputs and %d mutations of them\n", inputs.size(), done);
    return 0;
}
