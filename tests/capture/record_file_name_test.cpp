#include <gtest/gtest.h>

#include "capture/record_file_name.h"

namespace kovaro {
namespace {

TEST(RecordFolder, SeparatorInsertedWhenMissing)
{
    struct Case { const char* folder; const char* name; const char* path; };
    const Case cases[] = {
        {"/home/u/QTX5R8", "a.kvr", "/home/u/QTX5R8/a.kvr"},
        {"/home/u/QTX5R8/", "a.kvr", "/home/u/QTX5R8/a.kvr"},
        {"/", "a.kvr", "/a.kvr"},
        {"", "a.kvr", "a.kvr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinRecordFolder(c.folder, c.name), c.path) << c.folder;
}

TEST(RecordBaseName, CaptionAndOptionalTimeStamp)
{
    const RecordTime march5{2024, 3, 5, 9, 15, 2};
    EXPECT_EQ(RecordBaseName("RAViveriv", march5), "RAViveriv_20240305-091502");
    EXPECT_EQ(RecordBaseName("RAViveriv", std::nullopt), "RAViveriv");
    EXPECT_EQ(RecordBaseName("100%s", RecordTime{1999, 12, 31, 23, 59, 59}), "100%s_19991231-235959");
}

TEST(RecordBaseName, TimeFromCalendarFields)
{
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 15;
    local.tm_sec = 2;
    EXPECT_EQ(RecordBaseName("x", RecordTimeFromTm(local)), "x_20240305-091502");
}

TEST(RecordFileName, Rules)
{
    struct Case {
        const char* base;
        bool multiple;
        const char* handedOver;
        int index;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"RAViveriv", false, "", 1, "RAViveriv.kvr"},
        {"RAViveriv", true, "", 1, "RAViveriv_0001.kvr"},
        {"RAViveriv", true, "", 2, "RAViveriv_0002.kvr"},
        {"RAViveriv", false, "", 2, "RAViveriv_0002.kvr"},
        {"RAViveriv", true, "", 9999, "RAViveriv_9999.kvr"},
        {"RAViveriv", true, "", 10000, std::nullopt},
        {"RAViveriv", true, "", 0, std::nullopt},
        // A handed-over name is used as it is, however the files are numbered;
        // later files of the recording are numbered so the first is not overwritten.
        {"RAViveriv", false, "bench_run", 1, "bench_run.kvr"},
        {"RAViveriv", true, "bench_run", 1, "bench_run.kvr"},
        {"RAViveriv", true, "bench_run", 2, "bench_run_0002.kvr"},
        {"RAViveriv", true, "run.kvr", 1, "run.kvr.kvr"},
        // Names that would leave the record folder, or are no file at all.
        {"RAViveriv", false, "../escape", 1, std::nullopt},
        {"RAViveriv", false, "sub/name", 1, std::nullopt},
        {"RAViveriv", false, "..\\escape", 1, std::nullopt},
        {"RAViveriv", false, "..", 1, std::nullopt},
        {"RAViveriv", false, ".", 1, std::nullopt},
        {"RAViveriv", false, "line\nbreak", 1, std::nullopt},
        {"", false, "", 1, std::nullopt},
        {"/etc/passwd", false, "", 1, std::nullopt},
        {"a..b", true, "", 3, "a..b_0003.kvr"},
    };
    for (const Case& c : cases) {
        const RecordNaming naming{c.base, c.multiple, c.handedOver};
        EXPECT_EQ(RecordFileName(naming, c.index), c.name)
            << c.base << " multiple " << c.multiple << " handed over '" << c.handedOver
            << "' index " << c.index;
    }
}

TEST(RecordFileName, EmbeddedNulIsNotCutAway)
{
    const RecordNaming naming{"base", true, std::string("ok\0/../x", 8)};
    EXPECT_EQ(RecordFileName(naming, 1), std::nullopt);
    EXPECT_EQ(RecordFileName(naming, 2), std::nullopt);
}

TEST(RecordRotation, OnlyWithMultipleFilesAndBelowTheLastIndex)
{
    struct Case { bool multiple; int index; bool rotates; };
    const Case cases[] = {
        {true, 1, true}, {true, 9998, true}, {true, 9999, false}, {false, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanRotate(c.multiple, c.index), c.rotates) << c.multiple << " " << c.index;
}

}  // namespace
}  // namespace kovaro
