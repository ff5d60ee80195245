// Arbitrary bytes as a value change dump: a capture or a message, nothing else.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/capture_fuzz_seeds.h"
#include "interop/vcd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto capture = kovaro::interop::ReadVcd(in);
    if (capture)
        for (const auto& ch : capture.value->logic)
            for (size_t i = 1; i < ch.toggles.size(); ++i)
                if (ch.toggles[i] < ch.toggles[i - 1])
                    __builtin_trap();
    return 0;
}

std::vector<std::vector<uint8_t>> CaptureFuzzSeeds()
{
    std::string dump = "$date x $end\n$timescale 10ns $end\n$scope module pd $end\n$var wire 1 ! CC1 $end\n"
                       "$var wire 1 \" CC2 $end\n$var wire 4 # bus $end\n$var real 1 $ vbus $end\n$upscope $end\n"
                       "$enddefinitions $end\n#0\n$dumpvars\n0!\n1\"\nb0000 #\nr5.0 $\n$end\n";
    for (int t = 1; t < 200; ++t)
        dump += "#" + std::to_string(t * 17) + "\n" + (t % 2 ? "1" : "0") + (t % 3 ? "!" : "\"") + "\n";
    return {std::vector<uint8_t>(dump.begin(), dump.end())};
}
