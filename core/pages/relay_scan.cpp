/*
 * Scans a line one request at a time, driven by events instead of a blocking loop. Next sends a
 * device check and starts the timer; OnReply or OnTimer then ends the try and calls Next again,
 * through the addresses of one baud rate and on to the next rate. trying_ marks the one
 * outstanding request, so late frames and ticks do nothing, and each path to the end goes through
 * Finish.
 */
#include "pages/relay_scan.h"

#include <algorithm>
#include <utility>

#include "comm/device_identity.h"
#include "comm/reply_view.h"

namespace mzr::pages {
namespace {

constexpr int kBitsPerByte = 10;

// Whole microseconds, rounded up.
std::int64_t WireTimeUs(std::size_t bytes, int baud) {
    // 8 bytes at 19200 baud are 80,000,000 / 19200 = 4166.7, rounded up to 4167 us.
    const auto bits = static_cast<std::int64_t>(bytes) * kBitsPerByte * 1'000'000;
    return (bits + baud - 1) / baud;
}

}  // namespace

int ScanTryMs(int baud) {
    if (baud <= 0) {
        return kMinReplyWindowMs;
    }
    // At 115200 baud twice the reply time is only 7814 us, so the 20 ms minimum applies; with 695
    // us for the request, a try lasts 21 ms.
    const std::int64_t replyWindowUs = std::max<std::int64_t>(
        2 * WireTimeUs(kScanReplyBytes, baud), std::int64_t{kMinReplyWindowMs} * 1000);
    const std::int64_t tryUs = WireTimeUs(kScanRequestBytes, baud) + replyWindowUs;
    return static_cast<int>((tryUs + 999) / 1000);
}

// filter_ is built from plan_ and replies_, so both must stay declared before it. The address
// given here is only a start value; Next sets the right one before each request.
RelayScan::RelayScan(comm::Link& link, Timers& timers, ScanObserver& observer, ScanPlan plan)
    : link_(link),
      timers_(timers),
      observer_(observer),
      plan_(std::move(plan)),
      filter_(link, replies_, plan_.addresses.empty() ? 1 : plan_.addresses.front()) {}

void RelayScan::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    baudIndex_ = 0;
    addressIndex_ = 0;
    if (plan_.addresses.empty() || plan_.bauds.empty()) {
        Finish();
        return;
    }
    Next();
}

// Does nothing before Start or after the end, so OnScanEnd is not reported twice.
void RelayScan::Stop() {
    if (started_ && !finished_) {
        Finish();
    }
}

void RelayScan::Next() {
    while (baudIndex_ < plan_.bauds.size()) {
        const int baud = plan_.bauds[baudIndex_];
        // Index 0 means a new baud rate, so the port is switched once per rate and not for each
        // address.
        if (addressIndex_ == 0 && !observer_.SwitchBaud(baud)) {
            observer_.OnBaudSkipped(baud);
            ++baudIndex_;
            continue;
        }
        if (addressIndex_ >= plan_.addresses.size()) {
            ++baudIndex_;
            addressIndex_ = 0;
            continue;
        }
        const std::uint8_t address = plan_.addresses[addressIndex_];
        observer_.OnTry(baud, address, baudIndex_ * plan_.addresses.size() + addressIndex_,
                        TotalTries());
        // The filter and trying_ are set before the request goes out; otherwise the reply could be
        // dropped by one or the other.
        filter_.SetSlave(address);
        trying_ = true;
        link_.ReadHoldingRegisters(address, comm::kDeviceCheckStart, comm::kDeviceCheckCount);
        timers_.SetTimer(kTryTimer, ScanTryMs(baud));
        return;
    }
    Finish();
}

void RelayScan::OnTimer(int id) {
    if (id != kTryTimer) {
        return;
    }
    timers_.KillTimer(kTryTimer);
    // A tick for a try already answered, or after the end, is ignored.
    if (!trying_ || finished_) {
        return;
    }
    trying_ = false;
    ++addressIndex_;
    Next();
}

void RelayScan::OnReply(std::span<const std::uint8_t> frame) {
    if (!trying_ || finished_) {
        return;
    }
    const comm::ReplyView view(frame);
    FoundRelay relay;
    relay.address = plan_.addresses[addressIndex_];
    relay.baud = plan_.bauds[baudIndex_];
    // A refusal counts as a find too, and with stopAtFirst it ends the scan.
    if (view.IsException()) {
        relay.exceptionCode = view.ExceptionCode();
    } else if (const auto identity = comm::ReadDeviceIdentity(view, comm::kMaxModelChars)) {
        relay.model = identity->modelString;
        relay.firmware = identity->firmwareVersion;
    } else {
        return;  // not an answer to the device check: the try waits on
    }
    timers_.KillTimer(kTryTimer);
    trying_ = false;
    found_.push_back(relay);
    observer_.OnFound(found_.back());
    if (plan_.stopAtFirst) {
        Finish();
        return;
    }
    ++addressIndex_;
    Next();
}

// The state is final before the observer is told, so Finished() is already true inside OnScanEnd.
void RelayScan::Finish() {
    timers_.KillTimer(kTryTimer);
    trying_ = false;
    finished_ = true;
    observer_.OnScanEnd();
}

}  // namespace mzr::pages
