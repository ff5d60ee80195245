#include "output_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kovaro::cli {
namespace {

// stdio drops what it could not write and keeps only the error flag, not the
// reason. One more byte asks the system again; it only reaches an output
// that is broken already.
int ReasonOfFailedOutput()
{
    errno = 0;
    if (::write(STDOUT_FILENO, "\n", 1) < 0)
        return errno;
    return EIO;
}

}  // namespace

bool OutputFailed() { return std::ferror(stdout) != 0 || std::cout.fail(); }

int FinishOutput(int status)
{
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !OutputFailed())
        return status;
    const int error = !flushed && errno != 0 ? errno : ReasonOfFailedOutput();
    std::fprintf(stderr, "kovaro-cli: cannot write output: %s\n", std::strerror(error));
    return 1;
}

}  // namespace kovaro::cli
