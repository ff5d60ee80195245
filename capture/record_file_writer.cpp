#include "capture/record_file_writer.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovaro {
namespace {

// Writes everything or reports how far it got; short writes and interrupted
// calls are normal for large buffers.
size_t WriteAll(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;  // nothing written and no reason given
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

bool WriteAllAt(int fd, std::span<const uint8_t> bytes, off_t offset)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

CRecordFileWriter::~CRecordFileWriter()
{
    Finish();
}

// Keeps the reason of the call that just failed.
bool CRecordFileWriter::Failed()
{
    lastError_ = errno;
    return false;
}

bool CRecordFileWriter::Create(const std::filesystem::path& path, const CalRatios& ratios,
                               const RecordDeviceInfo& device, CreateMode mode)
{
    Finish();
    streamBytes_.store(0, std::memory_order_relaxed);
    device_ = device;
    // Others may read and write the file while it is being recorded.
    const int keep = mode == CreateMode::kKeepExisting ? O_EXCL : O_TRUNC;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | keep | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return Failed();
    const InfoBlock header = PlaceholderHeaderBlock();
    const InfoBlock calibration = CalibrationBlock(ratios);
    if (WriteAll(fd_, header) != header.size() || WriteAll(fd_, calibration) != calibration.size()) {
        Failed();
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool CRecordFileWriter::Append(std::span<const uint8_t> bytes)
{
    if (fd_ < 0)
        return false;
    const size_t written = WriteAll(fd_, bytes);
    streamBytes_.fetch_add(written, std::memory_order_relaxed);
    return written == bytes.size() || Failed();
}

bool CRecordFileWriter::Finish()
{
    if (fd_ < 0)
        return false;
    const InfoBlock header = HeaderBlock(device_.firmwareVersion, device_.serial, StreamBytes());
    bool ok = WriteAllAt(fd_, header, 0) || Failed();
    ok = (::fdatasync(fd_) == 0 || Failed()) && ok;
    ok = (::close(fd_) == 0 || Failed()) && ok;
    fd_ = -1;
    return ok;
}

std::optional<uint64_t> CRecordFileWriter::CurrentSize() const
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return std::nullopt;
    return uint64_t(info.st_size);
}

bool SizeLimitReached(uint64_t fileSize, uint32_t maxFileSizeMb)
{
    return fileSize > uint64_t(maxFileSizeMb) * 1000000u;
}

bool AppendInfoBlocks(const std::filesystem::path& path, std::span<const InfoBlock> blocks)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    for (const InfoBlock& block : blocks)
        ok = ok && WriteAll(fd, block) == block.size();
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace kovaro
