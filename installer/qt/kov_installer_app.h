#pragma once
// The installer program: reads its command line, runs the privileged step
// headless when asked to, and otherwise shows the setup dialog once.
namespace kovinstaller {

class CKovInstallerApp {
public:
    // The program's exit status.
    static int Run(int argc, char** argv);
};

}  // namespace kovinstaller
