#pragma once
// Where the running application's control socket lives: in the user's
// runtime folder ($XDG_RUNTIME_DIR) when that is a private folder of this
// user, else in a folder of ours under the temporary folder, which must
// be just as private. Only this user can reach the socket either way.
#include <optional>
#include <string>

namespace kovaro {

// The socket's path; nothing with `error` set when no private folder can
// be had. `create` makes our own folder when it is missing (the server does;
// a client finds nothing to talk to then).
std::optional<std::string> RemoteSocketPath(bool create, std::string& error);

// A real folder (not a link), owned by this user, that nobody else may enter.
bool IsPrivateFolder(const std::string& folder, std::string& error);

}  // namespace kovaro
