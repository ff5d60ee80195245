// Opening files larger than memory allows: the record limits hold on open,
// and running out of memory stops the load with what was read kept usable.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/settings_store.h"
#include "capture_fixture.h"

namespace kovaro {
namespace {

// After the attach has settled, a message and its GoodCRC every two
// milliseconds: 1000 short packets a second, every one whole.
std::string ShortTraffic(const char* duration)
{
    return std::string("0ms attach\n150ms SOP GoodCRC\nrepeat 2ms\n+100us SOP Accept from=src\n+100us SOP GoodCRC\n"
                       "duration ") +
           duration + "\n";
}

class DocumentMemoryTest : public testing::CaptureTest {};

TEST_F(DocumentMemoryTest, OpeningHoldsTheFileToTheRecordLimitsKeepingTheNewest)
{
    const auto path = dir_ / "short.kvr";
    ASSERT_TRUE(testing::SimulateCapture(path, ShortTraffic("4s")));
    AppSettings settings;
    ApplyDecodeSettings(settings, doc_.Store());
    ASSERT_TRUE(doc_.OpenDocument(path.string()));
    const CCaptureStore& store = doc_.Store();
    const size_t allPackets = store.PacketCount();
    const size_t allSamples = store.SampleCount();
    ASSERT_GT(allPackets, 3000u);
    ASSERT_GT(allSamples, 300u);
    const uint64_t lastPacketTime = store.PacketAt(allPackets - 1)->relTimeUs;
    const uint64_t lastSampleTime = store.SampleAt(allSamples - 1)->relTimeUs;

    struct Case {
        bool autoRemove;
        size_t packets, samples;  // what the store keeps
    };
    for (const Case c : {Case{true, 1000, 100}, Case{false, allPackets, allSamples}}) {
        SCOPED_TRACE(c.autoRemove ? "auto-remove on" : "auto-remove off");
        settings.recordMaxPdPacketCount = 1000;
        settings.recordMaxVbusInfoCount = 100;
        settings.recordPdPacketAutoRemove = settings.recordVbusInfoAutoRemove = c.autoRemove;
        ApplyDecodeSettings(settings, doc_.Store());
        ASSERT_TRUE(doc_.OpenDocument(path.string()));
        // Auto-remove lets a tenth more gather before it takes the oldest.
        EXPECT_GE(store.PacketCount(), c.packets);
        EXPECT_LE(store.PacketCount(), c.packets + c.packets / 10);
        EXPECT_GE(store.SampleCount(), c.samples);
        EXPECT_LE(store.SampleCount(), c.samples + c.samples / 10);
        EXPECT_EQ(store.PacketAt(store.PacketCount() - 1)->relTimeUs, lastPacketTime);
        EXPECT_EQ(store.SampleAt(store.SampleCount() - 1)->relTimeUs, lastSampleTime);
        EXPECT_EQ(store.PacketAt(0)->index, 0);
    }
}

// Resident address space of this process, in bytes.
size_t AddressSpaceBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

// What the child found, as its exit status.
enum ChildResult : int {
    kChildFine = 0,
    kChildNoLimit,
    kChildUnreadable,
    kChildNoShortage,
    kChildNothingKept,
    kChildBrokenOrder,
    kChildWrongSummary,
    kChildCannotReload,
};

int LoadUnderLimit(CKvDoc& doc, const std::string& big, const std::string& small)
{
    const CCaptureStore& store = doc.Store();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = AddressSpaceBytes() + (24u << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return kChildNoLimit;
    if (!doc.OpenDocument(big))
        return kChildUnreadable;
    if (!store.OutOfMemory())
        return kChildNoShortage;
    const size_t count = store.PacketCount();
    if (count == 0)
        return kChildNothingKept;
    // Whole packets in order; the last may be the one whose bits found no
    // memory, which stays undecoded.
    for (size_t i = 0; i < count; ++i) {
        const CCCPacket& p = *store.PacketAt(i);
        const bool decoded = p.crcGood || (i + 1 == count && p.bitCount == 0);
        if (p.index != int32_t(i) || !decoded || (i > 0 && p.relTimeUs < store.PacketAt(i - 1)->relTimeUs))
            return kChildBrokenOrder;
    }
    if (store.DecodeSummary() !=
        "Decode stopped: not enough memory to load more than " + std::to_string(count) + " packets.")
        return kChildWrongSummary;
    // Closing the big file gives its memory back to the next one.
    if (!doc.OpenDocument(small) || store.OutOfMemory() || store.PacketCount() == 0 ||
        store.DecodeSummary() != "Decode completed.")
        return kChildCannotReload;
    return kChildFine;
}

TEST_F(DocumentMemoryTest, RunningOutOfMemoryKeepsWhatWasLoaded)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
    const auto big = dir_ / "big.kvr";
    const auto small = dir_ / "small.kvr";
    // Some 120,000 packets: more than the limit leaves room for.
    ASSERT_TRUE(testing::SimulateCapture(big, ShortTraffic("120s")));
    ASSERT_TRUE(testing::SimulateCapture(small, ShortTraffic("1s")));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(LoadUnderLimit(doc_, big.string(), small.string()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kChildFine);
}

}  // namespace
}  // namespace kovaro
