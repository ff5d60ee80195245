// The supply columns of a packet recorded without a snapshot take the latest
// sample at or before it from the store.
#include <gtest/gtest.h>

#include "../capture/record_builder.h"
#include "../capture/record_file_test_dir.h"
#include "capture/capture_store.h"
#include "packet_builder.h"
#include "pd/column_text.h"

namespace kovaro {
namespace {

std::vector<uint8_t> MessageWidths(const test::LineSet& set, const std::vector<uint8_t>& bytes)
{
    const CCCPacket p = test::MessagePacket(set, bytes);
    return test::BmcWidths(std::vector<int>(p.bits.begin(), p.bits.end()));
}

struct SupplyLookupTest : RecordFileTest {
    CCaptureStore store;

    // A GoodCRC on CC2 after the last sample: decoded without a snapshot.
    void LoadCapture()
    {
        test::RecordBuilder b;
        b.Sample(1000, 5000, 1598, 1700, 0).StartEdges(1500);
        b.Burst(0, 100, MessageWidths(test::kLineSop, {0xA1, 0x11, 0x2C, 0x91, 0x01, 0x26}));
        b.Sample(21000, 20000, -3196, 1680, 30);
        b.Burst(1, 30000, MessageWidths(test::kLineSop, {0x41, 0x00}));
        const std::string path = PathOf("supply.kvr").string();
        b.WriteTo(path);
        ASSERT_TRUE(store.Load(path));
        ASSERT_EQ(store.PacketCount(), 2u);
        ASSERT_EQ(store.SampleCount(), 2u);
        ASSERT_FALSE(store.PacketAt(1)->hasVbusInfo);
    }
};

TEST_F(SupplyLookupTest, AttachesTheLatestSampleBeforeThePacket)
{
    LoadCapture();
    CCCPacket& ack = *store.PacketAt(1);
    EXPECT_EQ(ColumnText(ack, kColVbusVoltage, false), "20.00");
    ASSERT_TRUE(ack.hasVbusInfo);
    EXPECT_EQ(ack.vbusMv, 20000);
    EXPECT_EQ(ack.vbusMa, -3000);
    EXPECT_EQ(ack.cc1Mv, 1680);
    EXPECT_EQ(ack.cc2Mv, 30);
    EXPECT_EQ(ColumnText(ack, kColVbusCurrent, false), "-3.000");
    EXPECT_EQ(ColumnText(ack, kColVbusCurrent, true), "3.000");
    EXPECT_EQ(ColumnText(ack, kColVbusWattage, false), "-60.000");
    EXPECT_EQ(ColumnText(ack, kColCc1Voltage, false), "1.68");
    EXPECT_EQ(ColumnText(ack, kColCc2Voltage, false), "0.03");

    // A packet that kept its own snapshot is left alone.
    CCCPacket& caps = *store.PacketAt(0);
    ASSERT_TRUE(caps.hasVbusInfo);
    EXPECT_EQ(ColumnText(caps, kColVbusVoltage, false), "5.00");
}

TEST_F(SupplyLookupTest, EveryColumnAndTheSortKeysLookUp)
{
    LoadCapture();
    const CCCPacket original = *store.PacketAt(1);
    for (int column : {kColVbusVoltage, kColVbusCurrent, kColCc1Voltage, kColCc1Current, kColCc2Voltage,
                       kColCc2Current, kColVbusWattage}) {
        CCCPacket p = original;
        EXPECT_FALSE(ColumnText(p, column, false).empty()) << column;
        EXPECT_TRUE(p.hasVbusInfo) << column;
    }
    CCCPacket p = original;
    EXPECT_EQ(ColumnSortKey(p, kColVbusVoltage), 20000);
    EXPECT_TRUE(p.hasVbusInfo);
    p = original;
    EXPECT_EQ(ColumnSortKey(p, kColVbusWattage), -3000 * 20000);

    // Other columns never touch the snapshot.
    p = original;
    for (int column = 0; column < kColumnCount; ++column) {
        if (!IsSupplyColumn(column)) {
            ColumnText(p, column, false);
            ColumnSortKey(p, column);
        }
    }
    EXPECT_FALSE(p.hasVbusInfo);
    EXPECT_FALSE(CsvRow(p, false, false).empty());
    EXPECT_FALSE(p.hasVbusInfo);
    // The search reads every column, the supply ones included.
    EXPECT_EQ(FindColumnContaining(p, "20.00", false), kColVbusVoltage);
    EXPECT_TRUE(p.hasVbusInfo);
}

TEST_F(SupplyLookupTest, TheTimeOriginMovesSamplesAndPacketsTogether)
{
    LoadCapture();
    store.SetTimeOrigin(25000, false);
    CCCPacket p = *store.PacketAt(1);
    EXPECT_EQ(ColumnText(p, kColVbusVoltage, false), "20.00");
    store.SetTimeOrigin(-1000000, false);
    p = *store.PacketAt(1);
    EXPECT_EQ(ColumnText(p, kColVbusVoltage, false), "20.00");
}

TEST_F(SupplyLookupTest, NoSampleNoText)
{
    CCCPacket alone = test::MessagePacket(test::kLineSop, {0x41, 0x00});
    EXPECT_FALSE(AttachSupplySample(alone));  // no store
    for (int column : {kColVbusVoltage, kColVbusCurrent, kColCc1Voltage, kColCc1Current, kColCc2Voltage,
                       kColCc2Current, kColVbusWattage}) {
        EXPECT_EQ(ColumnText(alone, column, false), "") << column;
        EXPECT_FALSE(ColumnHasText(alone, column)) << column;
    }
    CCaptureStore empty;
    alone.store = &empty;
    alone.relTimeUs = 5000;
    EXPECT_FALSE(AttachSupplySample(alone));
    EXPECT_EQ(ColumnText(alone, kColVbusVoltage, false), "");
    EXPECT_FALSE(alone.hasVbusInfo);
}

}  // namespace
}  // namespace kovaro
