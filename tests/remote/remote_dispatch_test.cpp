// What a request may hand over before the handler sees it: names that stay
// in the record folder, folders that exist, files that exist; and the
// handler's own refusals reach the client.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/remote/remote_dispatch.h"
#include "remote_handler_double.h"

namespace kovaro::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a real folder and a real file, because the dispatcher checks paths on disk, and
// a handler whose list of calls shows whether a request got through.
class RemoteDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("remote_dispatch_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "rec");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test asks for it.
        std::ofstream(dir_ / "capture.kvr") << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Sends a request through the same text form a client would write. AnswerFrame takes a frame
    // without its newline, so the last byte of the line is cut; the named string keeps the view's
    // bytes alive during the call.
    std::string Answer(const RemoteRequest& request)
    {
        const std::string line = RequestLine(request);
        return AnswerFrame(std::string_view(line).substr(0, line.size() - 1), handler_);
    }

    fs::path dir_;
    RecordingHandler handler_;
};

TEST_F(RemoteDispatch, OnlyPlainNamesExistingFoldersAndFilesReachTheHandler)
{
    const std::string rec = (dir_ / "rec").string();
    const std::string file = (dir_ / "capture.kvr").string();
    // Some rows also fix the order of the checks: the folder with a newline at its end does not
    // exist either, yet the control character is what gets reported. The name with a NUL passes
    // its length of 8, since a plain literal would end at the NUL.
    const struct {
        RemoteKind kind;
        std::string text;
        std::string reply;  // "" when the handler is reached and agrees
    } cases[] = {
        {RemoteKind::kRecordFileName, "run42", ""},
        {RemoteKind::kRecordFileName, "caf\xC3\xA9 2024-03-05", ""},
        {RemoteKind::kRecordFileName, std::string(240, 'n'), ""},
        {RemoteKind::kRecordFileName, std::string(241, 'n'), "the record file name is longer than 240 bytes"},
        {RemoteKind::kRecordFileName, "", "the record file name is empty"},
        {RemoteKind::kRecordFileName, "../escape", "the record file name must not contain a path separator or be . or .."},
        {RemoteKind::kRecordFileName, "sub/name", "the record file name must not contain a path separator or be . or .."},
        {RemoteKind::kRecordFileName, "back\\slash", "the record file name must not contain a path separator or be . or .."},
        {RemoteKind::kRecordFileName, "..", "the record file name must not contain a path separator or be . or .."},
        {RemoteKind::kRecordFileName, "tab\tname", "the record file name contains a control character"},
        {RemoteKind::kRecordFileName, std::string("nul\0name", 8), "the record file name contains a control character"},
        {RemoteKind::kRecordFileName, "del\x7F", "the record file name contains a control character"},
        {RemoteKind::kRecordFolder, rec, ""},
        {RemoteKind::kRecordFolder, rec + "/missing", "the record folder does not exist"},
        {RemoteKind::kRecordFolder, file, "the record folder does not exist"},
        {RemoteKind::kRecordFolder, "rec", "the record folder must be an absolute path"},
        {RemoteKind::kRecordFolder, "", "the record folder must be an absolute path"},
        {RemoteKind::kRecordFolder, rec + "\n", "the record folder contains a control character"},
        {RemoteKind::kOpenFile, file, ""},
        {RemoteKind::kOpenFile, rec, "the file does not exist"},
        {RemoteKind::kOpenFile, "capture.kvr", "the file must be an absolute path"},
        {RemoteKind::kStart, "", ""},
        {RemoteKind::kStop, "", ""},
    };
    for (const auto& c : cases) {
        // Without this, calls from earlier rows would spoil the count of one and the check for
        // none.
        handler_.calls.clear();
        const std::string answer = Answer({c.kind, c.text});
        if (c.reply.empty()) {
            EXPECT_EQ(answer, "{\"ok\":true}\n") << c.text;
            EXPECT_EQ(handler_.calls.size(), 1u) << c.text;
        } else {
            // ReplyLine builds the expected line, so this compares the refusal text and leaves the
            // JSON form to the protocol tests.
            EXPECT_EQ(answer, ReplyLine(RemoteReply::Refused(c.reply))) << c.text;
            EXPECT_TRUE(handler_.calls.empty()) << c.text;
        }
    }
}

TEST_F(RemoteDispatch, AFolderOthersCannotWriteIsRefusedForUsersWithoutPrivileges)
{
    // Root passes the write check whatever the mode bits say, so the refusal could not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Answer({RemoteKind::kRecordFolder, locked.string()}),
              ReplyLine(RemoteReply::Refused("the record folder is not writable")));
    // Reached even after a mismatch, because EXPECT_EQ does not leave the test.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(RemoteDispatch, HelloDoesNothingAndASecondExportWhileTheFirstRunsIsRefused)
{
    EXPECT_EQ(Answer({RemoteKind::kHello, ""}), "{\"ok\":true}\n");
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_EQ(Answer({RemoteKind::kAutomaticExport, ""}), "{\"ok\":true}\n");
    EXPECT_EQ(Answer({RemoteKind::kAutomaticExport, ""}),
              ReplyLine(RemoteReply::Refused(RecordingHandler::kExportBusyText)));
    // The first export set exportBusy in the handler and nothing clears it. The second is refused
    // before it is noted, so one entry remains.
    EXPECT_EQ(handler_.calls, std::vector<std::string>{"export"});
    // A frame that is not a request never reaches the handler either.
    EXPECT_EQ(AnswerFrame("{\"kind\":9}", handler_), ReplyLine(RemoteReply::Refused("unknown kind")));
    // Still the one export from above.
    EXPECT_EQ(handler_.calls.size(), 1u);
}

}  // namespace
}  // namespace kovaro::testing
