// The socket's folder is private to its user, or no socket is made; and a
// client finds no application where nothing listens.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/remote/remote_client.h"
#include "app/remote/socket_path.h"

namespace kovaro {
namespace {

namespace fs = std::filesystem;

// Points the two environment variables that decide the socket's place at folders of its own. They
// belong to the whole process, so TearDown puts them back for later tests.
class SocketPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("socket_path_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "tmp");
        runtime_ = root_ / "runtime";
        fs::create_directory(runtime_);
        // Replaces the mode outright, so the folder is 0700 whatever the umask was.
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        saved_ = Saved("XDG_RUNTIME_DIR");
        savedTmp_ = Saved("TMPDIR");
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        Restore("XDG_RUNTIME_DIR", saved_);
        Restore("TMPDIR", savedTmp_);
        fs::remove_all(root_);
    }
    // Copies the value, as a later setenv may invalidate getenv's pointer, and keeps unset apart
    // from set but empty.
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string Fallback() const { return (root_ / "tmp" / ("kovaro-" + std::to_string(::geteuid()))).string(); }

    fs::path root_, runtime_;
    std::optional<std::string> saved_, savedTmp_;
};

TEST_F(SocketPathTest, ThePrivateRuntimeFolderHoldsTheSocket)
{
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    std::string error;
    EXPECT_EQ(RemoteSocketPath(true, error), (runtime_ / "QTX5R8App").string()) << error;
    // A usable runtime folder must not leave a fallback folder behind.
    EXPECT_FALSE(fs::exists(Fallback()));
}

TEST_F(SocketPathTest, WithoutAUsableRuntimeFolderOurOwnPrivateFolderIsMade)
{
    // One bit for others, mode 0701, is enough to make the runtime folder unusable; it is the last
    // case of the loop.
    fs::permissions(runtime_, fs::perms::others_exec, fs::perm_options::add);
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run", runtime_.c_str()}) {
        if (runtime)
            ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::string error;
        // Asked before the call that may create the folder, since afterwards it would exist.
        EXPECT_FALSE(RemoteSocketPath(false, error)) << "a client makes no folder";
        EXPECT_EQ(RemoteSocketPath(true, error), Fallback() + "/QTX5R8App") << error;
        struct stat info {};
        // lstat does not follow links, so this looks at the entry itself.
        ASSERT_EQ(::lstat(Fallback().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // The next round has to start without the folder again.
        fs::remove(Fallback());
    }
}

TEST_F(SocketPathTest, AFallbackFolderOthersCanEnterOrThatIsALinkIsNotUsed)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::create_directory(Fallback());
    // Mode 0710: the group may enter but not read, and that is already refused.
    fs::permissions(Fallback(), fs::perms::owner_all | fs::perms::group_exec, fs::perm_options::replace);
    std::string error;
    EXPECT_FALSE(RemoteSocketPath(true, error));
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;

    fs::remove(Fallback());
    // The link leads to a folder that is itself private, so the link alone is the reason for the
    // refusal.
    fs::create_directory_symlink(runtime_, Fallback());
    EXPECT_FALSE(RemoteSocketPath(true, error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;

    // Only root can give a folder away, so other users skip this part. The mode is 0700 here,
    // which leaves the owner as the only fault.
    if (::geteuid() == 0) {
        fs::remove(Fallback());
        fs::create_directory(Fallback());
        fs::permissions(Fallback(), fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::chown(Fallback().c_str(), 65534, 65534), 0);
        EXPECT_FALSE(RemoteSocketPath(true, error));
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
    }
}

TEST_F(SocketPathTest, NothingListeningMeansNoKovaroRuns)
{
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    std::string error;
    // The path is returned although no socket exists there; the missing listener shows only on
    // connecting.
    const auto path = RemoteSocketPath(false, error);
    ASSERT_TRUE(path) << error;
    RemoteClient client;
    EXPECT_FALSE(client.Connect(*path, error));
    EXPECT_EQ(error, kNoKovaroRunningText);
    // Gets no path, so it has to find the socket's place itself; the test's empty runtime folder
    // keeps it away from an application really running on the machine.
    EXPECT_EQ(HandFileToRunningKovaro("/x.kvr", error), HandOverResult::kNoneRunning);
}

}  // namespace
}  // namespace kovaro
