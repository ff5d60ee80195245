#pragma once
// kovaro-cli remote: hands a running Kovaro the next recording's name and
// folder, starts and stops it, asks for the automatic export, and watches
// the connection state, over the control socket of this user.
#include <CLI/CLI.hpp>

#include <string>

namespace kovaro::cli {

struct RemoteOptions {
    std::string action;  // the subcommand's name
    std::string value;   // NAME or DIR
};

CLI::App* AddRemoteCommand(CLI::App& app, RemoteOptions& options);
int RunRemote(const RemoteOptions& options);

}  // namespace kovaro::cli
