#include "export/file_copy.h"

#include <algorithm>

namespace kovaro {

bool CopySource::Open(const std::filesystem::path& path)
{
    in_.rdbuf()->pubsetbuf(nullptr, 0);
    in_.open(path, std::ios::binary);
    return in_.is_open();
}

bool CopySource::Seek(uint64_t offset)
{
    in_.seekg(std::streamoff(offset));
    return bool(in_);
}

size_t CopySource::Read(char* buffer, size_t size)
{
    in_.read(buffer, std::streamsize(size));
    return size_t(in_.gcount());
}

bool CopyTarget::Create(const std::filesystem::path& path)
{
    out_.rdbuf()->pubsetbuf(nullptr, 0);
    out_.open(path, std::ios::binary | std::ios::trunc);
    return out_.is_open();
}

bool CopyTarget::Write(const char* bytes, size_t size)
{
    out_.write(bytes, std::streamsize(size));
    return bool(out_);
}

bool CopyTarget::Close()
{
    if (!out_.is_open())
        return false;
    out_.flush();
    const bool good = bool(out_);
    out_.close();
    return good && !out_.fail();
}

CopyEnd CopyChunks(CopySource& source, CopyTarget& target, std::vector<char>& buffer, const JobControl& job,
                   uint64_t& copied, const std::function<void()>& onChunk, std::optional<uint64_t> limit)
{
    buffer.resize(kCopyChunkBytes);
    uint64_t left = limit.value_or(UINT64_MAX);
    while (left > 0) {
        const size_t want = size_t(std::min<uint64_t>(left, buffer.size()));
        const size_t got = source.Read(buffer.data(), want);
        if (got == 0)
            return limit ? CopyEnd::kSourceEnded : CopyEnd::kDone;
        if (!target.Write(buffer.data(), got))
            return CopyEnd::kWriteFailed;
        copied += got;
        left -= got;
        onChunk();
        if (job.AbortRequested())
            return CopyEnd::kAborted;
    }
    return CopyEnd::kDone;
}

bool SameFile(const std::filesystem::path& output, const std::filesystem::path& input)
{
    std::error_code error;
    return std::filesystem::equivalent(output, input, error) && !error;
}

}  // namespace kovaro
