#pragma once

#include <functional>
#include <memory>
#include <string>

#include "comm/link.h"
#include "comm/open_error.h"
#include "comm/port_config.h"
#include "runtime/timers.h"
#include "store/settings_store.h"

namespace mzr::cli {

// What a command of `mzr` waits on: the serial channel, the event loop it delivers its frames
// in and the core's timers on that loop. Each system has its own: on POSIX systems a loop on
// poll() over the terminal opened directly, without Qt, since a process that loads Qt Core
// pays for it at every start and a script runs one process per relay; elsewhere the Qt channel
// and event loop that the window program runs on.
class CommandLink {
  public:
    virtual ~CommandLink() = default;

    virtual comm::Link& Channel() = 0;

    // The port to open: the COMn of `config.portNumber` when `devicePath` is empty, else the
    // path; the line at `config`'s rate. Takes effect at the next Open.
    virtual void Configure(const comm::PortConfig& config, const std::string& devicePath) = 0;
    // Opens the port, closing it first when open; on false LastOpenError says why.
    virtual bool Open() = 0;
    virtual const comm::OpenFailure& LastOpenError() const = 0;

    // Runs the loop until `finished` says so (asked at the start and at every Wake) or
    // `limitMs` has passed; false when the limit ran out first. May be nested.
    virtual bool RunUntil(const std::function<bool()>& finished, int limitMs) = 0;
    // Asks the innermost running RunUntil's `finished` again; harmless outside one.
    virtual void Wake() = 0;
    // Calls `onReadable` in the loop whenever `fd` becomes readable (a stop signal's pipe).
    virtual void WatchReadable(int fd, std::function<void()> onReadable) = 0;

    // The core's timers, firing in this loop.
    virtual std::unique_ptr<Timers> MakeTimers() = 0;
};

// The system's own kind.
std::unique_ptr<CommandLink> MakeCommandLink();

// Whether two CommandLinks may run at once, each on a thread of its own. The poll loop's share
// nothing; the Qt link waits in the event loop of the one application object, which lives on
// the thread that made it, so its links take their turns on the calling thread.
bool CommandLinksRunOnThreads();

// The user's settings store, the one the window program keeps too.
std::unique_ptr<store::SettingsStore> MakeUserSettingsStore();

}  // namespace mzr::cli
