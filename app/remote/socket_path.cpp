#include "app/remote/socket_path.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/remote/remote_protocol.h"

namespace kovaro {
namespace {

std::string OwnFallbackFolder()
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    return (temp / ("kovaro-" + std::to_string(::geteuid()))).string();
}

}  // namespace

bool IsPrivateFolder(const std::string& folder, std::string& error)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        error = folder + " belongs to another user";
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = folder + " is open to other users";
        return false;
    }
    return true;
}

std::optional<std::string> RemoteSocketPath(bool create, std::string& error)
{
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string ignored;
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime, ignored)) {
        folder = runtime;
    } else {
        folder = OwnFallbackFolder();
        // mkdir leaves an existing folder alone; whatever is there is checked next.
        if (create && ::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error = folder + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (!IsPrivateFolder(folder, error))
            return std::nullopt;
    }
    std::string path = folder + "/" + kRemoteSocketName;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        error = path + ": the path is too long for a local socket";
        return std::nullopt;
    }
    return path;
}

}  // namespace kovaro
