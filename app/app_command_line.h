#pragma once
// The application's command line: a record file to open, the analyzer
// to use ("--device usb", the default, or "--device sim[:SCENARIO]"), and
// "--new-window" to open the file here even when a Kovaro already runs.
#include <string>
#include <vector>

namespace kovaro {

struct AppCommandLine {
    std::string device = "usb";
    std::string file;   // empty when none is named
    bool newWindow = false;
    std::string error;  // set when the line cannot be followed
};

// `arguments` without the program name.
AppCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments);

}  // namespace kovaro
