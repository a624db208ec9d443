#pragma once

#include <string>

#include "comm/link_url.h"
#include "sim/line_io.h"

namespace mzr::sim {

// A listening TCP socket at `url`'s host and port (port 0: a free one, written back into
// `url`), with one a system's own calls (listen_socket_posix.cpp, listen_socket_windows.cpp).
// kNoHandle, with `error` set, when the address cannot be taken.
Handle ListenAt(comm::LinkUrl& url, std::string& error);

// The listening socket is non-blocking, and so is each master's; neither is inherited by a
// program that this one starts.
//
// The next master waiting at `listener`, without waiting, with Nagle's delay off (a request is
// a few bytes that the relay waits for whole); kNoHandle when none waits, as when the
// connection went before it was taken.
Handle AcceptMaster(Handle listener);

}  // namespace mzr::sim
