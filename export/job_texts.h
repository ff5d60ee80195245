#pragma once
// What the user is told while a file job runs and when it ends.
#include <cstdint>
#include <string>

namespace kovaro {

struct JobTexts {
    const char* progressFormat;  // one %d: the progress in percent
    const char* completed;
    const char* aborted;
};

inline constexpr JobTexts kExportTexts{"Exporting... %d%%", "Export Completed.", "Export Aborted."};
inline constexpr JobTexts kStitchTexts{"Stitching... %d%%", "Stitch Files Completed.", "Stitch Files Aborted."};

std::string ProgressText(const JobTexts& texts, int32_t progress);

// How the dialog ends a job: the status text it shows, the message box (empty
// for none), and whether it closes or stays open for another try.
struct JobCompletion {
    std::string statusText;
    std::string message;
    bool closeDialog = false;
};

// An automatic export closes without a message, whatever the result.
JobCompletion CompletionOf(const JobTexts& texts, bool failed, bool automatic = false);

}  // namespace kovaro
