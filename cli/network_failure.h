#pragma once

namespace mzr::cli {

// A network link of this command failed: the connect was refused or not answered, the
// connection was lost, or a gateway sent what no request can be matched to. The command's
// failure ("no reply", "stopped") is then told by its own exit code, kExitNetwork, so that a
// script can tell a network fault from a silent relay.
void NoteNetworkFailure();
// Whether one was noted since the last call; the call forgets it.
bool TakeNetworkFailure();

}  // namespace mzr::cli
