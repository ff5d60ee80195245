#include "app/app_command_line.h"

namespace kovaro {
namespace {

constexpr char kDeviceOption[] = "--device";
constexpr char kNewWindowOption[] = "--new-window";

}  // namespace

AppCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments)
{
    AppCommandLine line;
    const std::string withValue = std::string(kDeviceOption) + "=";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == kDeviceOption) {
            if (i + 1 == arguments.size()) {
                line.error = "--device needs a value (usb, sim or sim:SCENARIO)";
                return line;
            }
            line.device = arguments[++i];
        } else if (a == kNewWindowOption) {
            line.newWindow = true;
        } else if (a.rfind(withValue, 0) == 0) {
            line.device = a.substr(withValue.size());
        } else if (!a.empty() && a[0] == '-') {
            line.error = "unknown option '" + a + "'";
            return line;
        } else if (line.file.empty()) {
            line.file = a;
        }
    }
    return line;
}

}  // namespace kovaro
