// Arbitrary bytes as what a client sends to the control socket, arriving in
// pieces of the size the first byte names: every frame cut from them gets
// one reply line that a client can read, and a handler sees only checked
// requests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/remote/frame_reader.h"
#include "app/remote/remote_dispatch.h"
#include "capture/record_file_name.h"
#include "fuzz/capture_fuzz_seeds.h"

namespace {

using namespace kovaro;

// Traps on anything the checks should have kept away from it.
class CheckingHandler : public RemoteControlHandler {
public:
    RemoteReply SetRecordFileName(const std::string& name) override
    {
        if (!IsPlainFileName(name) || name.size() > kMaxRecordNameBytes)
            __builtin_trap();
        return RemoteReply::Ok();
    }
    RemoteReply SetRecordFolder(const std::string& folder) override { return Absolute(folder); }
    RemoteReply OpenFile(const std::string& path) override { return Absolute(path); }
    RemoteReply Start() override { return RemoteReply::Ok(); }
    RemoteReply Stop() override { return RemoteReply::Refused("not recording"); }
    RemoteReply AutomaticExport() override { return RemoteReply::Refused("busy \xFF"); }

private:
    static RemoteReply Absolute(const std::string& path)
    {
        if (path.empty() || path[0] != '/')
            __builtin_trap();
        return RemoteReply::Ok();
    }
};

void CheckReply(const std::string& line)
{
    if (line.empty() || line.back() != '\n' || !IsValidUtf8(line) ||
        std::count(line.begin(), line.end(), '\n') != 1 || !ParseServerLine(line).reply)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    FrameReader reader;
    CheckingHandler handler;
    for (size_t at = 0; at < stream.size() && !reader.Overflowed(); at += piece) {
        reader.Append(stream.substr(at, piece));
        while (std::optional<std::string> frame = reader.Next()) {
            if (frame->size() >= kMaxFrameBytes)
                __builtin_trap();
            CheckReply(AnswerFrame(*frame, handler));
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> CaptureFuzzSeeds()
{
    const std::string frames[] = {
        "\x07{\"kind\":0}\n{\"kind\":1,\"text\":\"run42\"}\n{\"kind\":2,\"text\":\"/tmp\"}\r\n",
        "\x20{\"kind\":32769}\n{\"kind\":32770}\n{\"kind\":32771}\n{\"kind\":3,\"text\":\"/etc/hostname\"}\n",
        "\x01{\"kind\":1,\"text\":\"caf\\u00e9/..\\u0000\"}\n{\"kind\":[1,{\"a\":null}],\"text\":1e999}\n",
        "\x3F" + std::string(4094, ' ') + "\n" + std::string(5000, '{') + "\n",
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& f : frames)
        seeds.emplace_back(f.begin(), f.end());
    return seeds;
}
