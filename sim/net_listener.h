#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "comm/line_timing.h"
#include "comm/link_url.h"
#include "sim/line_io.h"

namespace mzr::sim {

// The virtual relay's line offered on a TCP port, as a serial-to-Ethernet device server offers
// the RS-485 line behind it: a master connects to tcp://HOST:PORT and its RTU frames go onto
// the relay's line as they are, the line's bytes come back as they are; with
// mbtcp:// the server is a Modbus TCP gateway, which takes each request out of its MBAP header
// (the unit id is the slave address), puts it on the line with its CRC, and sends back the
// CRC-valid reply that follows under the request's transaction id.
//
// Like a device server it keeps the line's 3.5-character silence before each request it puts
// on the line, so a strict relay is served by a master that cannot keep it over the network.
//
// One master at a time: while one is connected, the next waits in the listen queue (its
// connect succeeds, its requests wait unanswered) until the one before closes. A master that
// opens the link again at once (another command, another baud rate) is so never turned away
// by its own connection that the listener has not yet seen close.
class NetListener {
  public:
    // A master that takes none of the relay's bytes for so long has stopped reading, and is
    // dropped (with a line on stderr).
    static constexpr std::chrono::seconds kStalledMasterDrop{5};

    // `lineEnd` is the far end of the line (PtyRelay::OpenFarEnd, SharedLine::OpenFarEnd),
    // which the listener closes; its silence is that of `line`.
    NetListener(comm::LinkUrl url, Handle lineEnd, comm::LineTiming line = {});
    // The line by its device (PtyRelay::DevicePath, a pseudo-terminal of a test's own), which
    // Start opens: POSIX systems only.
    NetListener(comm::LinkUrl url, std::string devicePath, comm::LineTiming line = {});
    ~NetListener();
    NetListener(const NetListener&) = delete;
    NetListener& operator=(const NetListener&) = delete;

    // Opens the line when it is given by its device, and listens (port 0: a free port, told
    // by Url). False, with Error() set, when the line cannot be opened or the address taken.
    bool Start();
    // Stops within about 25 ms, closing the master's connection, even while a master that
    // reads nothing holds up the relay's bytes.
    void Stop();
    const std::string& Error() const { return error_; }
    // The URL the listener is at, with the port it took.
    const comm::LinkUrl& Url() const { return url_; }

  private:
    void Serve();

    comm::LinkUrl url_;
    std::string devicePath_;
    comm::LineTiming line_;
    Handle listenFd_ = kNoHandle;
    Handle lineFd_ = kNoHandle;
    std::string error_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace mzr::sim
