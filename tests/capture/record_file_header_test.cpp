#include <gtest/gtest.h>

#include "capture/record_file_header.h"
#include "capture/record_file_writer.h"
#include "record_file_test_dir.h"

namespace kovaro {
namespace {

const SerialBytes kSerial = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B'};
const CalRatios kRatios = {1001000, 1000000, 1000000, 998500, 1000000, 1000000};

std::vector<uint8_t> Blocks(std::initializer_list<InfoBlock> blocks)
{
    std::vector<uint8_t> bytes;
    for (const InfoBlock& block : blocks)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

TEST(RecordFileSummary, LeadingBlocks)
{
    InfoBlock sampleBlock{};
    sampleBlock[0] = 0x01;
    sampleBlock[1] = 0x20;
    // A header whose stream count announces more than the block holds.
    InfoBlock lyingHeader = HeaderBlock(0x0104, kSerial, 99);
    lyingHeader[25] = 40;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        RecordHeaderState header;
        std::optional<uint16_t> firmware;
        std::optional<uint64_t> streamBytes;
        CalRatios ratios;
    };
    const Case cases[] = {
        {"finished", Blocks({HeaderBlock(0x0103, kSerial, 4096), CalibrationBlock(kRatios)}),
         RecordHeaderState::kComplete, 0x0103, 4096, kRatios},
        {"interrupted", Blocks({PlaceholderHeaderBlock(), CalibrationBlock(kRatios)}),
         RecordHeaderState::kPlaceholder, std::nullopt, std::nullopt, kRatios},
        {"calibration cut short",
         [] {
             std::vector<uint8_t> b = Blocks({PlaceholderHeaderBlock(), CalibrationBlock(kRatios)});
             b.resize(100);
             return b;
         }(),
         RecordHeaderState::kPlaceholder, std::nullopt, std::nullopt, kUnityCalRatios},
        {"extract without header", Blocks({sampleBlock, CalibrationBlock(kRatios)}),
         RecordHeaderState::kMissing, std::nullopt, std::nullopt, kRatios},
        {"shorter than a block", std::vector<uint8_t>(63, 0xFF), RecordHeaderState::kMissing,
         std::nullopt, std::nullopt, kUnityCalRatios},
        {"lying stream count", Blocks({lyingHeader, sampleBlock}), RecordHeaderState::kPlaceholder,
         0x0104, std::nullopt, kUnityCalRatios},
    };
    for (const Case& c : cases) {
        const RecordFileSummary summary = SummarizeRecordFile(c.bytes);
        EXPECT_EQ(summary.header, c.header) << c.name;
        EXPECT_EQ(summary.firmwareVersion, c.firmware) << c.name;
        EXPECT_EQ(summary.streamByteCount, c.streamBytes) << c.name;
        EXPECT_EQ(summary.calRatios, c.ratios) << c.name;
    }
}

using RecordFileHeaderTest = RecordFileTest;

TEST_F(RecordFileHeaderTest, FinishedAndInterruptedRecordings)
{
    const auto path = PathOf("rec.kvr");
    const std::vector<uint8_t> data(640, 0x11);
    CRecordFileWriter writer;
    ASSERT_TRUE(writer.Create(path, kRatios, RecordDeviceInfo{0x0201, kSerial}));
    ASSERT_TRUE(writer.Append(data));

    const std::optional<RecordFileSummary> live = ReadRecordFileSummary(path);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->header, RecordHeaderState::kPlaceholder);
    EXPECT_EQ(live->serial, std::nullopt);
    EXPECT_EQ(live->calRatios, kRatios);

    ASSERT_TRUE(writer.Finish());
    const std::optional<RecordFileSummary> done = ReadRecordFileSummary(path);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->header, RecordHeaderState::kComplete);
    EXPECT_EQ(done->firmwareVersion, 0x0201);
    EXPECT_EQ(done->serial, kSerial);
    EXPECT_EQ(done->streamByteCount, 640u);
    EXPECT_EQ(done->calRatios, kRatios);
}

TEST_F(RecordFileHeaderTest, MissingFile)
{
    EXPECT_EQ(ReadRecordFileSummary(PathOf("absent.kvr")), std::nullopt);
}

}  // namespace
}  // namespace kovaro
