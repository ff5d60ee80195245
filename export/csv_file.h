#pragma once
// Whole CSV lines into a buffered binary file, so that the line ends stay CR LF.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace kovaro {

class CsvFile {
public:
    static constexpr size_t kBufferBytes = 1048576;

    // Creates the file, or truncates it when it exists.
    bool Create(const std::filesystem::path& path)
    {
        if (out_.is_open())
            out_.close();
        out_.clear();
        if (!buffer_)
            buffer_ = std::make_unique<char[]>(kBufferBytes);
        out_.rdbuf()->pubsetbuf(buffer_.get(), std::streamsize(kBufferBytes));
        out_.open(path, std::ios::binary | std::ios::trunc);
        return out_.is_open();
    }
    bool Write(const std::string& line)
    {
        out_.write(line.data(), std::streamsize(line.size()));
        return bool(out_);
    }
    bool Close()
    {
        out_.close();
        return !out_.fail();
    }

private:
    std::unique_ptr<char[]> buffer_;
    std::ofstream out_;
};

}  // namespace kovaro
