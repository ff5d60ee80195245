#pragma once
// Data goes to standard output; a full disk or a closed pipe behind it must
// not pass for success.
namespace kovaro::cli {

// True once a write to standard output has failed, so that a long listing
// can stop early.
bool OutputFailed();

// Flushes standard output. On a write error says "cannot write output: …"
// with the system's reason and returns 1; otherwise returns `status`.
int FinishOutput(int status);

}  // namespace kovaro::cli
