#include <cstdio>

#include "commands.h"
#include "interop/record_import.h"

namespace kovaro::cli {

int RunImport(const ImportCommandOptions& options)
{
    interop::ImportOptions import;
    import.cc1Channel = options.cc1;
    import.cc2Channel = options.cc2;
    const interop::Outcome<interop::ImportNote> note = interop::ImportCapture(options.input, import, options.output);
    if (!note) {
        std::fprintf(stderr, "kovaro-cli: cannot import '%s': %s\n", options.input.c_str(), note.error.c_str());
        return 1;
    }
    std::fprintf(stderr, "kovaro-cli: %s\n", interop::ImportNoteText(*note.value).c_str());
    std::printf("%s\n", options.output.c_str());
    return 0;
}

}  // namespace kovaro::cli
