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

// How long one try of a scan waits for a device-check reply at `baud`, from the request's
// send: the 8-byte request and the 45-byte reply (5 + 40 bytes of data) on the wire (8N1: a
// start bit, eight data bits and a stop bit make ten bits a byte), then an allowance for a
// USB adapter, which holds received bytes up to its latency timer (16 ms by default on a
// common chip family) before it passes them on, and one for the relay, which takes time to
// begin its answer. At 19200 baud:
//   8 x 10 / 19200 = 4.2 ms + 45 x 10 / 19200 = 23.4 ms + 20 ms + 100 ms = 147.6 -> 148 ms,
// so a relay that begins its reply up to about 100 ms late is found behind such an adapter;
// 247 addresses take 36.6 s. The 100 ms of silence that ends a burst plays no part: a reply
// is whole by its length. A relay slower still is found by the second pass of a thorough
// scan, which waits the device check's own 1000 ms.
inline constexpr std::size_t kScanRequestBytes = 8;
inline constexpr std::size_t kScanReplyBytes = 45;
inline constexpr int kAdapterAllowanceMs = 20;
inline constexpr int kRelayTurnaroundMs = 100;

namespace scan_detail {
inline constexpr int kBitsPerByte = 10;
// Whole microseconds, rounded up.
constexpr std::int64_t WireTimeUs(std::size_t bytes, int baud) {
    const auto bits = static_cast<std::int64_t>(bytes) * kBitsPerByte * 1'000'000;
    return (bits + baud - 1) / baud;
}
constexpr std::int64_t ExchangeUs(int baud) {
    return baud > 0 ? WireTimeUs(kScanRequestBytes, baud) + WireTimeUs(kScanReplyBytes, baud) : 0;
}
constexpr int RoundUpMs(std::int64_t us) {
    return static_cast<int>((us + 999) / 1000);
}
}  // namespace scan_detail

constexpr int ScanTryMs(int baud) {
    return scan_detail::RoundUpMs(scan_detail::ExchangeUs(baud) +
                                  std::int64_t{kAdapterAllowanceMs + kRelayTurnaroundMs} * 1000);
}
// The request's and the reply's time on the wire alone, rounded up: a window shorter than
// this cannot see a whole reply.
constexpr int ScanWireMs(int baud) {
    return scan_detail::RoundUpMs(scan_detail::ExchangeUs(baud));
}
static_assert(ScanTryMs(19200) == 148 && ScanWireMs(19200) == 28);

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
    // How long each try of the first pass waits, from its send; 0: ScanTryMs of the baud.
    int tryMs = 0;
    // After the first pass at a baud rate, the addresses that stayed silent are tried once
    // more, each waiting this long; 0: no second pass.
    int secondTryMs = 0;
};

// One try as it begins.
struct ScanTry {
    int baud = 0;
    std::uint8_t address = 0;
    bool secondPass = false;
    // Of the first pass: this try's place among all bauds' tries. Of a second pass: its place
    // among that pass's tries at this baud.
    std::size_t index = 0;
    std::size_t total = 0;
};

// Why a scan ended.
enum class ScanEnd : std::uint8_t {
    kRunning,    // it has not
    kComplete,   // every try was made, or the first relay found with stopAtFirst
    kCancelled,  // its user stopped it (Cancel, Ctrl+C, a time limit of the caller's)
    kLinkLost,   // the port went away under it
};

// Where an incomplete scan stopped: the try it was in, or the one it was about to make.
struct ScanStopPoint {
    int baud = 0;
    std::uint8_t address = 0;
    bool secondPass = false;
};

// What the scan tells its user (the command-line tool, the port dialog).
class ScanObserver {
  public:
    virtual ~ScanObserver() = default;
    // The line is to run at `baud` from now on (the port opened again at that rate). False
    // when it cannot: the baud rate is skipped.
    virtual bool SwitchBaud(int baud) = 0;
    virtual void OnTry(const ScanTry& /*attempt*/) {}
    virtual void OnFound(const FoundRelay& /*relay*/) {}
    virtual void OnBaudSkipped(int /*baud*/) {}
    virtual void OnScanEnd() {}
};

// Looks for relays on a line: a device check (function 3, registers 0..19) to each address
// at each baud rate, one try each, waiting the plan's window, and with a second pass, one
// more try of each silent address with a longer window. It only reads; nothing is ever
// written to a relay. Only the addressed slave's frames count: a relay's reply that comes
// late, in the next address's window, is dropped by the slave address filter rather than
// taken for the next address's.
class RelayScan final : public TimerHandler {
  public:
    static constexpr int kTryTimer = 1;

    // The link's receiver must be Receiver() while the scan runs; `timers` tick to the scan.
    RelayScan(comm::Link& link, Timers& timers, ScanObserver& observer, ScanPlan plan);

    void Start();
    // Ends the scan now (the user cancelled); the relays found so far stay found, and the
    // scan ends as kCancelled where it was.
    void Stop();
    bool Finished() const { return end_ != ScanEnd::kRunning; }
    ScanEnd End() const { return end_; }
    bool Complete() const { return end_ == ScanEnd::kComplete; }
    // Of a scan that ended otherwise than complete: where it was.
    const ScanStopPoint& StoppedAt() const { return stoppedAt_; }
    // Why the link went, as the channel said it (kLinkLost).
    const std::string& LinkLostReason() const { return linkLostReason_; }
    // Tries whose window ended or that were answered.
    std::size_t TriesMade() const { return triesMade_; }
    const std::vector<FoundRelay>& Found() const { return found_; }
    // Of the first pass; a second pass adds one try for each silent address.
    std::size_t TotalTries() const { return plan_.bauds.size() * plan_.addresses.size(); }

    comm::FrameReceiver& Receiver() { return filter_; }
    void OnTimer(int id) override;

  private:
    class Replies final : public comm::FrameReceiver {
      public:
        explicit Replies(RelayScan& scan) : scan_(scan) {}
        void OnFrame(std::span<const std::uint8_t> frame) override { scan_.OnReply(frame); }
        void OnLinkLost(const std::string& reason) override { scan_.OnLinkLost(reason); }

      private:
        RelayScan& scan_;
    };

    void OnReply(std::span<const std::uint8_t> frame);
    void OnLinkLost(const std::string& reason);
    // The addresses of the pass now running at the current baud rate.
    const std::vector<std::uint8_t>& PassAddresses() const;
    // The next try: the second pass after the first, the next baud rate after both.
    void Next();
    // The try now running is over (answered or not).
    void EndTry();
    void Finish(ScanEnd end);

    comm::Link& link_;
    Timers& timers_;
    ScanObserver& observer_;
    ScanPlan plan_;
    Replies replies_{*this};
    comm::SlaveAddressFilter filter_;
    std::size_t baudIndex_ = 0;
    bool secondPass_ = false;
    // Index into PassAddresses().
    std::size_t position_ = 0;
    // The addresses at this baud rate that the first pass heard nothing from.
    std::vector<std::uint8_t> silent_;
    bool baudSwitched_ = false;
    bool trying_ = false;
    bool started_ = false;
    ScanEnd end_ = ScanEnd::kRunning;
    ScanStopPoint stoppedAt_;
    std::string linkLostReason_;
    std::size_t triesMade_ = 0;
    std::vector<FoundRelay> found_;
};

}  // namespace mzr::pages
