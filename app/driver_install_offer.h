#pragma once
// The offer to install the analyzer's udev rule: the question on the first
// check for an analyzer, and where the installer program is found. The Qt
// frame shows the question and starts the program; the decisions are here.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovaro {

struct AppSettings;

inline constexpr std::string_view kDriverQuestionCaption = "PD Kovaro Driver Install";
inline constexpr std::string_view kDriverQuestionText = "  Would you like to install PD Kovaro Driver?";
inline constexpr std::string_view kDriverQuestionInstall = "Install Driver";
inline constexpr std::string_view kDriverQuestionCancel = "Cancel";
inline constexpr std::string_view kDriverQuestionDoNotAsk = "Do Not Ask Again";
inline constexpr std::string_view kInstallerProgramName = "kovinstaller";
inline constexpr std::string_view kInstallerArgument = "FromKvApp";

// How the question dialog closed: nothing when cancelled, else the state of
// "Do Not Ask Again".
using DriverQuestionAnswer = std::optional<bool>;

class DriverInstallOffer {
public:
    // The first check for an analyzer has been made. True when the question
    // is to be shown now; the setting is cleared when an analyzer opened, as
    // a working link makes the question unnecessary from then on.
    bool BeginStartupQuestion(bool analyzerOpen, AppSettings& settings);
    // True when the installer is to be started. "Do Not Ask Again" counts
    // only with "Install Driver".
    bool Answer(const DriverQuestionAnswer& answer, AppSettings& settings);
    bool Handled() const { return handled_; }

private:
    bool handled_ = false;
};

// Where the installer is looked for: beside the running program, in the
// "driver" folder beside it, then in the "driver" folder of the current one.
std::vector<std::string> InstallerCandidates(const std::string& programFolder, const std::string& currentFolder);

struct InstallerLookup {
    std::string path;          // the installer to start; empty when none was found
    std::string errorMessage;  // the message shown when none was found
};
InstallerLookup FindInstaller(const std::string& programFolder, const std::string& currentFolder,
                              const std::function<bool(const std::string&)>& isProgram);

}  // namespace kovaro
