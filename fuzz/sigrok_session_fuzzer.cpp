// Arbitrary bytes as a sigrok session archive, and as its metadata text: the
// reader must answer with a capture or a message, within bounded memory.
#include <zip.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/capture_fuzz_seeds.h"
#include "interop/sigrok_metadata.h"
#include "interop/sigrok_session_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kovaro::interop::ParseSigrokMetadata(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto capture = kovaro::interop::ReadSigrokSession(std::span(data, size));
    if (capture)
        for (const auto& ch : capture.value->logic)
            for (size_t i = 1; i < ch.toggles.size(); ++i)
                if (ch.toggles[i] <= ch.toggles[i - 1])
                    __builtin_trap();
    return 0;
}

std::vector<std::vector<uint8_t>> CaptureFuzzSeeds()
{
    // A small session built in memory, stored and deflated.
    std::vector<std::vector<uint8_t>> seeds;
    const std::string metadata = "[device 1]\ncapturefile=logic-1\ntotal probes=3\nsamplerate=2400 kHz\n"
                                 "total analog=1\nprobe1=CC1\nprobe2=CC2\nanalog4=VBUS_V\nunitsize=1\n";
    std::string logic;
    for (int i = 0; i < 4000; ++i)
        logic.push_back(char((i / 4) % 2 | ((i / 8) % 2) << 1));
    const std::string analog(4000 * 4, '\x40');
    for (int compression : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
        zip_source_keep(out);
        const std::pair<const char*, const std::string*> members[] = {
            {"metadata", &metadata}, {"logic-1-1", &logic}, {"analog-1-4-1", &analog}};
        zip_file_add(z, "version", zip_source_buffer(z, "2", 1, 0), 0);
        for (const auto& [name, bytes] : members) {
            const zip_int64_t index = zip_file_add(z, name, zip_source_buffer(z, bytes->data(), bytes->size(), 0), 0);
            zip_set_file_compression(z, zip_uint64_t(index), compression, 1);
        }
        zip_close(z);
        std::vector<uint8_t> bytes;
        zip_stat_t st;
        if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
            bytes.resize(st.size);
            bytes.resize(size_t(std::max<zip_int64_t>(0, zip_source_read(out, bytes.data(), bytes.size()))));
            zip_source_close(out);
        }
        zip_source_free(out);
        zip_error_fini(&error);
        seeds.push_back(std::move(bytes));
    }
    seeds.emplace_back(metadata.begin(), metadata.end());
    return seeds;
}
