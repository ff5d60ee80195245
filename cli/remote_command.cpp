#include "remote_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/remote/remote_client.h"
#include "app/remote/socket_path.h"
#include "interrupts.h"
#include "output_check.h"

namespace kovaro::cli {
namespace {

// Short enough that Ctrl-C ends a watch at once.
constexpr int kWatchSliceMs = 200;

struct Action {
    const char* name;
    const char* help;
    RemoteKind kind;
    const char* value;  // the argument's name; nullptr when it takes none
};
constexpr Action kActions[] = {
    {"set-file", "name the next recording's file (without folder or extension)", RemoteKind::kRecordFileName, "NAME"},
    {"set-folder", "choose the folder of the next recording", RemoteKind::kRecordFolder, "DIR"},
    {"start", "start recording under the name handed over", RemoteKind::kStart, nullptr},
    {"stop", "forget the name and folder handed over; stop a running recording", RemoteKind::kStop, nullptr},
    {"export", "export the open document at once, without questions", RemoteKind::kAutomaticExport, nullptr},
    {"watch", "print each connection-state event as one JSON line until interrupted", RemoteKind::kHello, nullptr},
};

int Fail(const std::string& what)
{
    std::fprintf(stderr, "kovaro-cli: %s\n", what.c_str());
    return 1;
}

int Watch(RemoteClient& client)
{
    InterruptGuard interrupts;
    const auto print = [](const ConnStateEvent& event) {
        std::fputs(EventLine(event).c_str(), stdout);
        std::fflush(stdout);
    };
    const RemoteReply hello = client.Call({RemoteKind::kHello, {}}, kReplyTimeoutMs, print);
    if (!hello.ok)
        return Fail("remote watch: " + hello.error);
    std::string line;
    while (!InterruptGuard::Raised()) {
        switch (client.ReadLine(line, kWatchSliceMs)) {
        case RemoteClient::Read::kLine:
            if (const ServerLine got = ParseServerLine(line); got.event)
                print(*got.event);
            break;
        case RemoteClient::Read::kTimeout:
            break;
        case RemoteClient::Read::kClosed:
            return Fail("remote watch: Kovaro has ended");
        case RemoteClient::Read::kError:
            return Fail("remote watch: the connection to Kovaro failed");
        }
    }
    return FinishOutput(0);
}

}  // namespace

CLI::App* AddRemoteCommand(CLI::App& app, RemoteOptions& options)
{
    CLI::App* remote = app.add_subcommand("remote", "Control the running Kovaro application");
    remote->require_subcommand(1);
    for (const Action& action : kActions) {
        CLI::App* sub = remote->add_subcommand(action.name, action.help);
        sub->callback([&options, &action] { options.action = action.name; });
        if (action.value)
            sub->add_option(action.value, options.value, action.help)->required();
    }
    return remote;
}

int RunRemote(const RemoteOptions& options)
{
    const Action* action = nullptr;
    for (const Action& a : kActions)
        if (options.action == a.name)
            action = &a;
    if (!action)
        return Fail("remote needs one of set-file, set-folder, start, stop, export, watch");
    std::string value = options.value;
    // The application has its own working folder.
    if (action->kind == RemoteKind::kRecordFolder) {
        std::error_code failed;
        value = std::filesystem::absolute(value, failed).lexically_normal().string();
        if (value.size() > 1 && value.back() == '/')
            value.pop_back();
    }
    std::string error;
    const std::optional<std::string> path = RemoteSocketPath(false, error);
    RemoteClient client;
    if (!path || !client.Connect(*path, error))
        return Fail(error == kNoKovaroRunningText ? std::string(kNoKovaroRunningText) + " (start kovaro first)" : error);
    if (action->kind == RemoteKind::kHello)
        return Watch(client);
    const RemoteReply reply = client.Call({action->kind, value});
    if (!reply.ok)
        return Fail(std::string("remote ") + action->name + ": " + reply.error);
    return FinishOutput(0);
}

}  // namespace kovaro::cli
