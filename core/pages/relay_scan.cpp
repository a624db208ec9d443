/*
 * Walks baud rates, passes and addresses as a state machine with one request out at a time. Next
 * sends a request, sets the timer and returns; the scan then goes on from OnTimer when the window
 * ends, or from OnReply when the address answers, and both close the try and call Next again.
 * Frames reach OnReply through the address filter, which Next sets to the current address before
 * it sends. Finish is the common end for completion, cancelling and a lost link.
 */
#include "pages/relay_scan.h"

#include <utility>

#include "comm/device_identity.h"
#include "comm/reply_view.h"

namespace mzr::pages {

// filter_ reads plan_, not the moved-from `plan`, so plan_ must stay declared before it. An empty
// address list has no front(), hence the 1; Start then ends the scan before anything is sent.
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
    if (plan_.addresses.empty() || plan_.bauds.empty()) {
        Finish(ScanEnd::kComplete);
        return;
    }
    Next();
}

void RelayScan::Stop() {
    if (started_ && !Finished()) {
        Finish(ScanEnd::kCancelled);
    }
}

const std::vector<std::uint8_t>& RelayScan::PassAddresses() const {
    return secondPass_ ? silent_ : plan_.addresses;
}

void RelayScan::Next() {
    while (baudIndex_ < plan_.bauds.size()) {
        const int baud = plan_.bauds[baudIndex_];
        // Next runs once per try, so this flag keeps the line from being switched again for each
        // address at the same rate.
        if (!baudSwitched_) {
            if (!observer_.SwitchBaud(baud)) {
                observer_.OnBaudSkipped(baud);
                ++baudIndex_;
                continue;
            }
            baudSwitched_ = true;
        }
        // The end of a pass sends nothing: it picks the next pass or rate and loops. If 3 of 247
        // addresses stayed silent, the second pass has 3 tries; silent_ is cleared only after it,
        // as it is the list being walked.
        if (position_ >= PassAddresses().size()) {
            if (!secondPass_ && plan_.secondTryMs > 0 && !silent_.empty()) {
                secondPass_ = true;
            } else {
                ++baudIndex_;
                secondPass_ = false;
                baudSwitched_ = false;
                silent_.clear();
            }
            position_ = 0;
            continue;
        }
        const std::uint8_t address = PassAddresses()[position_];
        ScanTry attempt;
        attempt.baud = baud;
        attempt.address = address;
        attempt.secondPass = secondPass_;
        // With 247 addresses, position 3 at the second baud rate is index 1 x 247 + 3 = 250.
        attempt.index = secondPass_ ? position_ : baudIndex_ * plan_.addresses.size() + position_;
        attempt.total = secondPass_ ? silent_.size() : TotalTries();
        observer_.OnTry(attempt);
        filter_.SetSlave(address);
        trying_ = true;
        link_.ReadHoldingRegisters(address, comm::kDeviceCheckStart, comm::kDeviceCheckCount);
        const int firstTryMs = plan_.tryMs > 0 ? plan_.tryMs : ScanTryMs(baud);
        timers_.SetTimer(kTryTimer, secondPass_ ? plan_.secondTryMs : firstTryMs);
        return;
    }
    Finish(ScanEnd::kComplete);
}

// Moves position_ on, so callers must take the address of the try from PassAddresses() before they
// call this.
void RelayScan::EndTry() {
    timers_.KillTimer(kTryTimer);
    trying_ = false;
    ++triesMade_;
    ++position_;
}

void RelayScan::OnTimer(int id) {
    if (id != kTryTimer) {
        return;
    }
    timers_.KillTimer(kTryTimer);
    // A tick for a try already answered, or after the end, is ignored.
    if (!trying_ || Finished()) {
        return;
    }
    // In the second pass PassAddresses() is silent_ itself; adding to it here would lengthen the
    // list under the walk, and the pass would not end.
    if (!secondPass_) {
        silent_.push_back(PassAddresses()[position_]);
    }
    EndTry();
    Next();
}

void RelayScan::OnReply(std::span<const std::uint8_t> frame) {
    if (!trying_ || Finished()) {
        return;
    }
    const comm::ReplyView view(frame);
    FoundRelay relay;
    relay.address = PassAddresses()[position_];
    relay.baud = plan_.bauds[baudIndex_];
    // A refusal counts as an answer: the address is reported as found, without a model, and isn't
    // tried again in the second pass.
    if (view.IsException()) {
        relay.exceptionCode = view.ExceptionCode();
    } else if (const auto identity = comm::ReadDeviceIdentity(view, comm::kMaxModelChars)) {
        relay.model = identity->modelString;
        relay.firmware = identity->firmwareVersion;
    } else {
        return;  // not an answer to the device check: the try waits on
    }
    EndTry();
    found_.push_back(relay);
    observer_.OnFound(found_.back());
    if (plan_.stopAtFirst) {
        Finish(ScanEnd::kComplete);
        return;
    }
    Next();
}

void RelayScan::OnLinkLost(const std::string& reason) {
    if (!started_ || Finished()) {
        return;
    }
    linkLostReason_ = reason;
    Finish(ScanEnd::kLinkLost);
}

void RelayScan::Finish(ScanEnd end) {
    if (end != ScanEnd::kComplete && baudIndex_ < plan_.bauds.size()) {
        stoppedAt_.baud = plan_.bauds[baudIndex_];
        const auto& addresses = PassAddresses();
        // Address 0 stands for a stop when the current pass has no address left at position_.
        stoppedAt_.address = position_ < addresses.size() ? addresses[position_] : 0;
        stoppedAt_.secondPass = secondPass_;
    }
    timers_.KillTimer(kTryTimer);
    trying_ = false;
    // Set before the observer is called, so that Finished() and End() already hold the outcome
    // inside OnScanEnd.
    end_ = end;
    observer_.OnScanEnd();
}

}  // namespace mzr::pages
