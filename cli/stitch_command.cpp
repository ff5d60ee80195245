#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "capture/record_file_name.h"
#include "capture/text_format.h"
#include "commands.h"
#include "export/series_number.h"
#include "export/stitch_files.h"
#include "export/stitch_job.h"
#include "file_job_runner.h"
#include "output_check.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

// The series number a user writes: up to four decimal digits.
std::optional<uint16_t> SeriesNumberFromDecimal(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 9999)
        return std::nullopt;
    uint16_t bcd = 0;
    for (int shift = 0; shift < 16; shift += 4, value /= 10)
        bcd = uint16_t(bcd | ((value % 10) << shift));
    return bcd;
}

int DecimalOf(uint16_t seriesNumber) { return std::stoi(SeriesDigits(seriesNumber)); }

// Every following file is joined, as the dialog offers them; but a missing
// or repeated number usually means a file was lost or copied twice, and the
// stitched file would hide it.
void WarnAboutNumbering(const SeriesFile& base, const std::vector<SeriesFile>& joined)
{
    const SeriesFile* previous = &base;
    for (const SeriesFile& file : joined) {
        const int before = DecimalOf(previous->number);
        const int number = DecimalOf(file.number);
        if (number == before)
            std::fprintf(stderr, "kovaro-cli: warning: '%s' and '%s' carry the same number; both are joined\n",
                         previous->name.c_str(), file.name.c_str());
        else if (number > before + 1)
            std::fprintf(stderr, "kovaro-cli: warning: no file numbered %s between '%s' and '%s'; the stitched "
                                 "file has a gap there\n",
                         (number == before + 2 ? Format("%04d", before + 1)
                                               : Format("%04d to %04d", before + 1, number - 1)).c_str(),
                         previous->name.c_str(), file.name.c_str());
        previous = &file;
    }
}

// The first input that cannot be read, for the error message.
std::string UnreadableInput(const StitchJob& job)
{
    if (!std::ifstream(job.base, std::ios::binary))
        return job.base.string();
    for (const std::filesystem::path& path : job.follow) {
        if (!std::ifstream(path, std::ios::binary))
            return path.string();
    }
    return job.base.string();
}

}  // namespace

int RunStitch(const StitchOptions& o)
{
    const std::filesystem::path basePath(o.base);
    std::error_code error;
    if (!std::filesystem::is_regular_file(basePath, error)) {
        std::fprintf(stderr, "kovaro-cli: cannot read '%s': %s\n", o.base.c_str(),
                     error ? error.message().c_str() : "not a regular file");
        return 1;
    }
    const std::string name = basePath.filename().string();
    const std::optional<uint16_t> number = SeriesNumber(name);
    if (!number) {
        std::fprintf(stderr, "kovaro-cli: '%s' is not a numbered record file (NAME_NNNN.kvr)\n", o.base.c_str());
        return 1;
    }
    const std::string folder = basePath.has_parent_path() ? basePath.parent_path().string() : ".";
    const SeriesFile base{name, JoinRecordFolder(folder, name), *number};
    const std::vector<SeriesFile> follow = FollowList(folder, base);
    if (follow.empty()) {
        std::fprintf(stderr, "kovaro-cli: no file of the series follows '%s' in '%s'\n", o.base.c_str(),
                     folder.c_str());
        return 1;
    }

    std::vector<bool> selected(follow.size(), true);
    if (!o.through.empty()) {
        const std::optional<uint16_t> last = SeriesNumberFromDecimal(o.through);
        size_t at = follow.size();
        for (size_t i = 0; last && i < follow.size(); ++i) {
            if (follow[i].number == *last)
                at = i;
        }
        if (at == follow.size()) {
            std::fprintf(stderr, "kovaro-cli: --through %s: the series has no following file with that number "
                                 "(it has %s to %s)\n",
                         o.through.c_str(), SeriesDigits(follow.front().number).c_str(),
                         SeriesDigits(follow.back().number).c_str());
            return 1;
        }
        selected.assign(follow.size(), false);
        selected[at] = true;
        KeepRunFromTop(selected, at);
    }

    std::string output = o.output;
    if (output.empty()) {
        const std::optional<std::string> named = StitchOutputName(folder, base, follow, selected);
        if (!named) {
            std::fprintf(stderr, "kovaro-cli: no output name can be made (the last file's number is below 2, "
                                 "or every numbered name is taken); give one with -o\n");
            return 1;
        }
        output = *named;
    }

    StitchJob job{base.path, {}, output};
    const std::vector<SeriesFile> joined = SelectedFiles(follow, selected);
    WarnAboutNumbering(base, joined);
    for (const SeriesFile& file : joined)
        job.follow.emplace_back(file.path);

    JobResult result;
    {
        TerminalStatus status;  // its line ends before the output name is printed
        result = RunFileJob([job](JobControl& control) { return kovaro::RunStitch(job, control); }, kStitchTexts,
                            status);
    }
    if (result != JobResult::kSuccess) {
        ReportJobFailure(result, kStitchTexts, result == JobResult::kCannotOpenInput ? UnreadableInput(job) : o.base,
                         output);
        return ExitStatusOf(result);
    }
    std::printf("%s\n", output.c_str());
    return FinishOutput(0);
}

}  // namespace kovaro::cli
