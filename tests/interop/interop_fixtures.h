#pragma once
// Builders for the interop tests: simulated record files, sigrok archives made
// with libzip, value change dumps written from a record file's edges, and a
// field-by-field packet comparison.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "capture/capture_store.h"
#include "interop/record_edges.h"
#include "sim/scenario.h"
#include "tests/simulated_capture.h"

namespace kovaro::test {

class TempDir {
public:
    TempDir()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("kovaro-interop-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

inline sim::Scenario Builtin(std::string_view name, uint64_t maxUs = 3000000)
{
    std::optional<sim::Scenario> s = sim::BuiltinScenario(name);
    EXPECT_TRUE(s) << name;
    sim::Scenario scenario = s ? *s : sim::Scenario();
    scenario.durationUs = std::min<uint64_t>(scenario.durationUs, maxUs);
    return scenario;
}

// A zip archive of named members, as a sigrok session would hold them.
inline void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : members) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A dump of the record file's CC edges at a 1 ps timescale.
inline void WriteVcdOf(const std::filesystem::path& record, const std::filesystem::path& vcd, uint64_t originUs)
{
    std::optional<interop::RecordEdges> edges = interop::ReadRecordEdges(record);
    ASSERT_TRUE(edges);
    std::ofstream out(vcd);
    out << "$date today $end\n$timescale 1ps $end\n$scope module pd $end\n"
           "$var wire 1 ! CC1 $end\n$var wire 1 \" CC2 $end\n$upscope $end\n$enddefinitions $end\n"
           "#0\n$dumpvars\n0!\n0\"\n$end\n";
    const uint64_t origin = originUs * 48;
    std::array<size_t, 2> next{};
    std::array<bool, 2> level{};
    for (;;) {
        int line = -1;
        for (int l = 0; l < 2; ++l)
            if (next[size_t(l)] < edges->clocks[size_t(l)].size() &&
                (line < 0 || edges->clocks[size_t(l)][next[size_t(l)]] < edges->clocks[size_t(line)][next[size_t(line)]]))
                line = l;
        if (line < 0)
            break;
        const uint64_t clock = edges->clocks[size_t(line)][next[size_t(line)]++];
        if (clock < origin)
            continue;
        // 48 MHz counts to picoseconds, to the nearest.
        const uint64_t ps = ((clock - origin) * 1'000'000 * 2 + 48) / 96;
        level[size_t(line)] = !level[size_t(line)];
        out << '#' << ps << '\n' << (level[size_t(line)] ? '1' : '0') << (line == 0 ? '!' : '"') << '\n';
    }
}

// Everything a packet shows, apart from where its blocks sit in the file.
inline void ExpectSamePackets(const CCaptureStore& a, const CCaptureStore& b)
{
    ASSERT_EQ(a.PacketCount(), b.PacketCount());
    for (size_t i = 0; i < a.PacketCount(); ++i) {
        const CCCPacket& p = *a.PacketAt(i);
        const CCCPacket& q = *b.PacketAt(i);
        SCOPED_TRACE("packet " + std::to_string(i));
        EXPECT_EQ(p.relTimeUs, q.relTimeUs);
        EXPECT_EQ(p.channel, q.channel);
        EXPECT_EQ(p.tickDivisor, q.tickDivisor);
        EXPECT_EQ(p.widthSum, q.widthSum);
        EXPECT_EQ(p.classCount, q.classCount);
        EXPECT_EQ(p.repairedCount, q.repairedCount);
        EXPECT_EQ(p.bits, q.bits);
        EXPECT_EQ(p.preambleStart, q.preambleStart);
        EXPECT_EQ(p.preambleLength, q.preambleLength);
        EXPECT_EQ(p.firstDataBit, q.firstDataBit);
        EXPECT_EQ(p.avgUiUs, q.avgUiUs);
        EXPECT_EQ(p.eopPos, q.eopPos);
        EXPECT_EQ(p.orderedSet, q.orderedSet);
        EXPECT_EQ(p.msgByteCount, q.msgByteCount);
        EXPECT_EQ(p.msgBytes, q.msgBytes);
        EXPECT_EQ(p.crcGood, q.crcGood);
        EXPECT_EQ(p.senderSide, q.senderSide);
        EXPECT_EQ(p.extTotalSize, q.extTotalSize);
        EXPECT_EQ(p.hasVbusInfo, q.hasVbusInfo);
        if (p.hasVbusInfo && q.hasVbusInfo) {
            EXPECT_EQ(p.vbusMv, q.vbusMv);
            EXPECT_EQ(p.vbusMa, q.vbusMa);
            EXPECT_EQ(p.cc1Mv, q.cc1Mv);
            EXPECT_EQ(p.cc2Mv, q.cc2Mv);
            EXPECT_EQ(p.cc1Ma, q.cc1Ma);
            EXPECT_EQ(p.cc2Ma, q.cc2Ma);
        }
    }
}

}  // namespace kovaro::test
