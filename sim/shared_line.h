#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sim/line_io.h"
#include "sim/pty_relay.h"

namespace mzr::sim {

// Several virtual relays on one line, as on an RS-485 bus: a master opens DevicePath() (on
// Windows, a listener carries the line on from OpenFarEnd); every
// byte it sends reaches every relay, and every byte a relay sends reaches the master. A relay
// answers only its own address, so what the master sees is what a bus of those relays would
// carry (the relays do not hear one another's replies, which none of them would answer).
//
//     sim::PtyRelay first(ProfileAt(1)), second(ProfileAt(2));
//     sim::SharedLine line;
//     ASSERT_TRUE(first.Start() && second.Start() && line.Start({&first, &second}));
//     channel.Open(line.DevicePath());
class SharedLine {
  public:
    SharedLine() = default;
    // Stops carrying and closes everything.
    ~SharedLine();
    SharedLine(const SharedLine&) = delete;
    SharedLine& operator=(const SharedLine&) = delete;

    // Joins the started relays to a new line, with a symbolic link to its device at
    // `linkPath` when one is given (as PtyRelay::Start makes it). False, with Error() set, when
    // a terminal cannot be made, a relay's device not opened or the link not made.
    bool Start(const std::vector<const PtyRelay*>& relays, const std::string& linkPath = {});
    // Stops within about 25 ms.
    void Stop();

    const std::string& DevicePath() const { return line_.name; }
    // As PtyRelay::OpenFarEnd.
    Handle OpenFarEnd(std::string& error) const;
    const std::string& Error() const { return error_; }

  private:
    void Carry();
    void CloseAll();

    // Mutable for its far end, which on Windows is handed over by OpenFarEnd.
    mutable LineEnds line_;
    std::vector<Handle> relayEnds_;
    std::string linkPath_;
    std::string error_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace mzr::sim
