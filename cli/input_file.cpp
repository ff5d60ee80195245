#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kovaro::cli {
namespace {

constexpr char kNotRegular[] = "not a regular file";

}  // namespace

void ReportUnreadable(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "kovaro-cli: cannot read '%s': %s\n", path.c_str(), reason.c_str());
}

std::string UnreadableReason(const std::string& path)
{
    // stat first: opening a FIFO or a terminal would wait for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return kNotRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return {};
}

bool CheckInputFile(const std::string& path)
{
    const std::string reason = UnreadableReason(path);
    if (reason.empty())
        return true;
    ReportUnreadable(path, reason);
    return false;
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes)
{
    if (!CheckInputFile(path))
        return std::nullopt;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ReportUnreadable(path, std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= maxBytes)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        ReportUnreadable(path, std::strerror(error));
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        ReportUnreadable(path, "larger than " + std::to_string(maxBytes / 1000000) + " MB");
        return std::nullopt;
    }
    return text;
}

}  // namespace kovaro::cli
