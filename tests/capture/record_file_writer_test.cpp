#include <gtest/gtest.h>

#include <numeric>

#include "capture/record_file_writer.h"
#include "record_file_test_dir.h"

namespace kovaro {
namespace {

const RecordDeviceInfo kDevice = {0x0103, {'S', 'N', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}};
const CalRatios kRatios = {1000000, 1000100, 999900, 1002000, 1000000, 998000};

std::vector<uint8_t> Stream(size_t size, uint8_t first)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<uint8_t> Concat(std::initializer_list<std::span<const uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

using RecordFileWriterTest = RecordFileTest;

TEST_F(RecordFileWriterTest, WrittenFileReadsBackByteExact)
{
    const auto path = PathOf("cap.kvr");
    const std::vector<uint8_t> first = Stream(128, 0);
    const std::vector<uint8_t> second = Stream(16384, 7);
    const InfoBlock placeholder = PlaceholderHeaderBlock();
    const InfoBlock calibration = CalibrationBlock(kRatios);

    CRecordFileWriter writer;
    ASSERT_TRUE(writer.Create(path, kRatios, kDevice));
    EXPECT_EQ(writer.CurrentSize(), 128u);
    ASSERT_TRUE(writer.Append(first));
    ASSERT_TRUE(writer.Append(second));
    EXPECT_EQ(writer.StreamBytes(), 128u + 16384u);
    EXPECT_EQ(writer.CurrentSize(), 128u + 128u + 16384u);

    // Another reader sees everything written so far, under the placeholder header.
    EXPECT_EQ(ReadAll(path), Concat({placeholder, calibration, first, second}));

    ASSERT_TRUE(writer.Finish());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.StreamBytes(), 128u + 16384u);
    const InfoBlock header = HeaderBlock(kDevice.firmwareVersion, kDevice.serial, 128 + 16384);
    const std::vector<uint8_t> bytes = ReadAll(path);
    EXPECT_EQ(bytes, Concat({header, calibration, first, second}));
    ASSERT_GE(bytes.size(), 34u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 26, bytes.begin() + 34),
              (std::vector<uint8_t>{0x80, 0x40, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RecordFileWriterTest, CreateFinishesTheOpenFileAndResetsTheCount)
{
    const std::vector<uint8_t> data = Stream(64, 1);
    CRecordFileWriter writer;
    ASSERT_TRUE(writer.Create(PathOf("a.kvr"), kRatios, kDevice));
    ASSERT_TRUE(writer.Append(data));
    ASSERT_TRUE(writer.Create(PathOf("b.kvr"), kUnityCalRatios, kDevice));
    EXPECT_EQ(writer.StreamBytes(), 0u);

    const InfoBlock headerA = HeaderBlock(kDevice.firmwareVersion, kDevice.serial, 64);
    EXPECT_EQ(ReadAll(PathOf("a.kvr")), Concat({headerA, CalibrationBlock(kRatios), data}));
    EXPECT_EQ(ReadAll(PathOf("b.kvr")),
              Concat({PlaceholderHeaderBlock(), CalibrationBlock(kUnityCalRatios)}));
}

TEST_F(RecordFileWriterTest, DestructionFinishesTheFile)
{
    {
        CRecordFileWriter writer;
        ASSERT_TRUE(writer.Create(PathOf("c.kvr"), kRatios, kDevice));
    }
    const InfoBlock header = HeaderBlock(kDevice.firmwareVersion, kDevice.serial, 0);
    EXPECT_EQ(ReadAll(PathOf("c.kvr")), Concat({header, CalibrationBlock(kRatios)}));
}

TEST_F(RecordFileWriterTest, CreateTruncatesAnExistingFile)
{
    std::ofstream(PathOf("old.kvr"), std::ios::binary) << std::string(1000, 'x');
    CRecordFileWriter writer;
    ASSERT_TRUE(writer.Create(PathOf("old.kvr"), kRatios, kDevice));
    EXPECT_EQ(writer.CurrentSize(), 128u);
}

TEST_F(RecordFileWriterTest, FailuresAreReported)
{
    CRecordFileWriter writer;
    const std::vector<uint8_t> data = Stream(64, 0);
    EXPECT_FALSE(writer.Create(dir_ / "missing" / "x.kvr", kRatios, kDevice));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Append(data));
    EXPECT_EQ(writer.StreamBytes(), 0u);
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(writer.CurrentSize(), std::nullopt);
}

TEST(SizeLimit, StrictlyGreaterThanDecimalMegabytes)
{
    struct Case { uint64_t size; uint32_t mb; bool reached; };
    const Case cases[] = {
        {0, 1, false},
        {1000000, 1, false},
        {1000001, 1, true},
        {100000000, 100, false},
        {100000001, 100, true},
        {9999000000u, 9999, false},
        {9999000001u, 9999, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeLimitReached(c.size, c.mb), c.reached) << c.size << " / " << c.mb;
}

TEST_F(RecordFileWriterTest, TrailerBlocksGoToTheEnd)
{
    const auto path = PathOf("saved.kvr");
    const std::vector<uint8_t> data = Stream(192, 3);
    {
        CRecordFileWriter writer;
        ASSERT_TRUE(writer.Create(path, kRatios, kDevice));
        ASSERT_TRUE(writer.Append(data));
        ASSERT_TRUE(writer.Finish());
    }
    const std::vector<uint8_t> before = ReadAll(path);
    const TrailerMark marks[] = {{TrailerMarkKind::kMarkerA, 12345}};
    const std::vector<InfoBlock> trailer = TrailerBlocks(-50, marks, std::nullopt);
    ASSERT_TRUE(AppendInfoBlocks(path, trailer));
    ASSERT_TRUE(AppendInfoBlocks(path, trailer));
    EXPECT_EQ(ReadAll(path), Concat({before, trailer[0], trailer[0]}));
}

TEST_F(RecordFileWriterTest, TrailerNeedsAnExistingFile)
{
    const std::vector<InfoBlock> trailer = TrailerBlocks(0, {}, std::nullopt);
    EXPECT_FALSE(AppendInfoBlocks(PathOf("none.kvr"), trailer));
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.kvr")));
}

}  // namespace
}  // namespace kovaro
