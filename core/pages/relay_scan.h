#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/link.h"
#include "comm/slave_address_filter.h"
#include "runtime/timers.h"

namespace mzr::pages {

// How long one try of a scan waits for a device-check reply at `baud` (8N1: a start bit,
// eight data bits and a stop bit make ten bits a byte). The 8-byte request has to cross the
// line, then the 45-byte reply (5 + 40 bytes of data); the reply window is twice the reply's
// wire time, the second half for the relay to begin answering and for the adapter and the
// system to pass the bytes on, and never under kMinReplyWindowMs. At 19200 baud:
// 8 x 10 / 19200 = 4.2 ms, 45 x 10 / 19200 = 23.4 ms doubled to 46.9 ms: 52 ms a try, far below
// the 100 ms of silence that ends a burst and the 1000 ms a device check waits for a relay it
// expects.
inline constexpr std::size_t kScanRequestBytes = 8;
inline constexpr std::size_t kScanReplyBytes = 45;
inline constexpr int kMinReplyWindowMs = 20;
int ScanTryMs(int baud);

// A relay that answered the scan's device check.
struct FoundRelay {
    std::uint8_t address = 0;
    int baud = 0;
    std::string model;     // the model string, up to eleven characters
    std::string firmware;  // four characters
    // Something at this address refused the device check with this exception code: there is
    // a slave, but not one that says what it is.
    std::optional<std::uint8_t> exceptionCode;
};

struct ScanPlan {
    std::vector<int> bauds;  // in the order tried
    std::vector<std::uint8_t> addresses;
    bool stopAtFirst = false;
};

// What the scan tells its user (the command-line tool, the port dialog).
class ScanObserver {
  public:
    virtual ~ScanObserver() = default;
    // The line is to run at `baud` from now on (the port opened again at that rate). False
    // when it cannot: the baud rate is skipped.
    virtual bool SwitchBaud(int baud) = 0;
    // A try begins: `index` of `total` tries.
    virtual void OnTry(int /*baud*/, std::uint8_t /*address*/, std::size_t /*index*/,
                       std::size_t /*total*/) {}
    virtual void OnFound(const FoundRelay& /*relay*/) {}
    virtual void OnBaudSkipped(int /*baud*/) {}
    virtual void OnScanEnd() {}
};

// Looks for relays on a line: a device check (function 3, registers 0..19) to each address
// at each baud rate, one try each, waiting ScanTryMs. It only reads; nothing is ever written
// to a relay. Only the addressed slave's frames count: a relay's reply that comes late, in the
// next address's window, is dropped by the slave address filter rather than taken for the
// next address's.
class RelayScan final : public TimerHandler {
  public:
    static constexpr int kTryTimer = 1;

    // The link's receiver must be Receiver() while the scan runs; `timers` tick to the scan.
    RelayScan(comm::Link& link, Timers& timers, ScanObserver& observer, ScanPlan plan);

    void Start();
    // Ends the scan now (the user cancelled); the relays found so far stay found.
    void Stop();
    bool Finished() const { return finished_; }
    const std::vector<FoundRelay>& Found() const { return found_; }
    std::size_t TotalTries() const { return plan_.bauds.size() * plan_.addresses.size(); }

    comm::FrameReceiver& Receiver() { return filter_; }
    void OnTimer(int id) override;

  private:
    class Replies final : public comm::FrameReceiver {
      public:
        explicit Replies(RelayScan& scan) : scan_(scan) {}
        void OnFrame(std::span<const std::uint8_t> frame) override { scan_.OnReply(frame); }
        void OnLinkLost(const std::string& /*reason*/) override { scan_.Stop(); }

      private:
        RelayScan& scan_;
    };

    void OnReply(std::span<const std::uint8_t> frame);
    // The next try, switching the baud rate when the addresses of one have run out.
    void Next();
    void Finish();

    comm::Link& link_;
    Timers& timers_;
    ScanObserver& observer_;
    ScanPlan plan_;
    Replies replies_{*this};
    comm::SlaveAddressFilter filter_;
    std::size_t baudIndex_ = 0;
    std::size_t addressIndex_ = 0;
    bool trying_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::vector<FoundRelay> found_;
};

}  // namespace mzr::pages
