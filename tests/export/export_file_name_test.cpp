#include <gtest/gtest.h>

#include <set>

#include "capture/text_format.h"
#include "export/export_file_name.h"

namespace kovaro {
namespace {

FileExists ExistingNames(std::set<std::string> names)
{
    return [names = std::move(names)](const std::string& path) { return names.count(path) != 0; };
}

TEST(DefaultExportFileName, CutsTheRecordExtensionAndAppendsExport)
{
    const FileExists none = ExistingNames({});
    EXPECT_EQ(DefaultExportFileName("/x/cap.kvr", ExportType::kCsv, none), "/x/cap_export.csv");
    EXPECT_EQ(DefaultExportFileName("/x/cap.KVR", ExportType::kKvr, none), "/x/cap_export.kvr");
    EXPECT_EQ(DefaultExportFileName("/x/cap.dat", ExportType::kCsv, none), "/x/cap.dat_export.csv");
}

TEST(DefaultExportFileName, NumbersTheNameWhenTaken)
{
    EXPECT_EQ(DefaultExportFileName("/x/cap.kvr", ExportType::kCsv, ExistingNames({"/x/cap_export.csv"})),
              "/x/cap_export (1).csv");
    EXPECT_EQ(DefaultExportFileName("/x/cap.kvr", ExportType::kCsv,
                                    ExistingNames({"/x/cap_export.csv", "/x/cap_export (1).csv"})),
              "/x/cap_export (2).csv");
}

TEST(DefaultExportFileName, FallsBackToThePlainNameWhenAllNumbersAreTaken)
{
    const FileExists all = [](const std::string&) { return true; };
    EXPECT_EQ(DefaultExportFileName("/x/cap.kvr", ExportType::kCsv, all), "/x/cap_export.csv");
    std::set<std::string> taken{"/x/cap_export.csv"};
    for (int n = 1; n < 9999; ++n)
        taken.insert(Format("/x/cap_export (%d).csv", n));
    EXPECT_EQ(DefaultExportFileName("/x/cap.kvr", ExportType::kCsv, ExistingNames(taken)),
              "/x/cap_export (9999).csv");
}

struct ExtensionCase {
    const char* name;
    ExportType type;
    const char* fixed;
};

class FixExportExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FixExportExtensionTest, KeepsTheTypesExtension)
{
    EXPECT_EQ(FixExportExtension(GetParam().name, GetParam().type), GetParam().fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixExportExtensionTest,
    ::testing::Values(ExtensionCase{"out.csv", ExportType::kKvr, "out.kvr"},
                      ExtensionCase{"out.txt", ExportType::kKvr, "out.txt.kvr"},
                      ExtensionCase{"out.CSV", ExportType::kKvr, "out.kvr"},
                      ExtensionCase{"out.kvr", ExportType::kKvr, "out.kvr"},
                      ExtensionCase{"out.Kvr", ExportType::kKvr, "out.Kvr"},
                      ExtensionCase{"out.kvr", ExportType::kCsv, "out.csv"},
                      ExtensionCase{"out", ExportType::kCsv, "out.csv"},
                      ExtensionCase{".csv", ExportType::kKvr, ".kvr"},
                      ExtensionCase{"csv", ExportType::kKvr, "csv.kvr"},
                      ExtensionCase{"", ExportType::kCsv, ".csv"}));

}  // namespace
}  // namespace kovaro
