#pragma once
// How a dialog reports a validation failure: through the frame's message box,
// so that the wiring tests can answer it.
#include <QString>
#include <functional>

namespace kovaro {

using DialogMessage = std::function<void(const QString&)>;

}  // namespace kovaro
