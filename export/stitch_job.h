#pragma once
// Stitching: the base file and the chosen followers copied whole, one after
// the other, into a new record file. Nothing inside the files is rewritten.
#include <filesystem>
#include <vector>

#include "export/file_job.h"

namespace kovaro {

struct StitchJob {
    std::filesystem::path base;
    std::vector<std::filesystem::path> follow;  // in series order
    std::filesystem::path output;
};

// Sizes every input first and fails before writing anything when one cannot
// be opened or the output is one of them. Success when the bytes copied are
// exactly the sizes taken; an abort or a short copy leaves the output as far
// as it was written.
JobResult RunStitch(const StitchJob& job, JobControl& control);

}  // namespace kovaro
