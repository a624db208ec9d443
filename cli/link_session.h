#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "comm/comm_session.h"
#include "comm/frame.h"
#include "comm/port_config.h"
#include "comm/stream_trace_sink.h"
#include "command_link.h"
#include "runtime/clock.h"
#include "runtime/timers.h"

namespace mzr::cli {

// The serial link as one command uses it: the port opened (with the frame trace on stderr when
// asked for), and requests that wait for their reply with the page's period and re-sends.
class LinkSession : public comm::FrameReceiver {
  public:
    LinkSession(std::ostream& err, bool trace);
    ~LinkSession() override;

    // "COM3", a device path or a network link (tcp://HOST:PORT, mbtcp://HOST:PORT), at `baud`
    // (8N1; a network link's line is the device server's). False, with the reason on `err`,
    // when the port does not open. Opening again closes the port first and opens it at the
    // new rate.
    bool Open(const std::string& port, int baud = comm::PortConfig{}.baudRate);
    int Baud() const { return baud_; }
    // Closes the port (harmless when closed); the destructor does so too.
    void Close();

    // Sends with `send`, waits `periodMs` for a reply and sends again up to `resends` times,
    // as the relay pages do. The first frame that arrives, or empty when none did.
    std::optional<comm::Frame> Request(const std::function<void(comm::Link&)>& send, int periodMs,
                                       int resends);

    // Runs the event loop, in which the channel delivers frames and the core's timers fire,
    // until `finished` says so, the link is lost or `limitMs` has passed. False when the limit
    // ran out first. `finished` is asked at the start and at every Wake, never on a timer of
    // its own: the command calls Wake after each event it hands on, so the loop ends in the
    // turn of the event that ended the transaction.
    bool RunUntil(const std::function<bool()>& finished, int limitMs);
    // Asks the running RunUntil's `finished` again; harmless outside it.
    void Wake();
    // Wakes whenever `fd` becomes readable (a stop signal's pipe), after draining it.
    void WakeWhenReadable(int fd);

    comm::Link& channel() { return link_->Channel(); }
    // commBusy and slaveAddress of the pages run over the channel.
    comm::CommSession& commSession() { return commSession_; }
    // The core's timers, firing in the loop that RunUntil runs.
    std::unique_ptr<Timers> MakeTimers() { return link_->MakeTimers(); }
    bool LinkLost() const { return lost_; }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnLinkLost(const std::string& reason) override;

  private:
    // Trace times count from the start of the command, so a trace reads as "0.000 TX ...".
    class SessionClock final : public Clock {
      public:
        std::int64_t NowMs() const override { return steady_.NowMs() - startMs_; }

      private:
        SteadyClock steady_;
        std::int64_t startMs_ = steady_.NowMs();
    };

    std::ostream& err_;
    SessionClock clock_;
    std::unique_ptr<comm::StreamTraceSink> trace_;
    std::unique_ptr<CommandLink> link_;
    comm::CommSession commSession_{link_->Channel()};
    std::optional<comm::Frame> reply_;
    bool lost_ = false;
    // The port opened last is a network link (tcp://, mbtcp://).
    bool network_ = false;
    int baud_ = comm::PortConfig{}.baudRate;
};

}  // namespace mzr::cli
