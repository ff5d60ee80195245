#include "export/job_texts.h"

#include "capture/text_format.h"

namespace kovaro {

std::string ProgressText(const JobTexts& texts, int32_t progress)
{
    return Format(texts.progressFormat, int(progress));
}

JobCompletion CompletionOf(const JobTexts& texts, bool failed, bool automatic)
{
    if (automatic)
        return JobCompletion{texts.completed, "", true};
    // A failed job leaves the status empty and the dialog open for another try.
    if (failed)
        return JobCompletion{"", texts.aborted, false};
    return JobCompletion{texts.completed, texts.completed, true};
}

}  // namespace kovaro
