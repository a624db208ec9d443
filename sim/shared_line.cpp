/*
 * Carries bytes between a master's line and several relays. Start opens a new line and each
 * relay's far end, then starts one thread, which copies the master's bytes to the relays and a
 * relay's bytes to the master until Stop. The handles are in place before the thread starts and
 * are closed after it is joined, so the thread uses them without a lock; the atomic stop flag is
 * what the two threads share while it runs.
 */
#include "sim/shared_line.h"

#include <cstdint>

#include "sim/device_link.h"

namespace mzr::sim {
namespace {

// How often the carrier looks at the stop flag while the line is quiet.
constexpr auto kStopPoll = std::chrono::milliseconds(25);
// How long one write may wait for room before the rest is lost, as on a line nobody reads.
constexpr int kWriteRoomWaitMs = 100;

}  // namespace

SharedLine::~SharedLine() {
    // The join comes first: Carry must not wait on or write to a handle that is already closed.
    Stop();
    CloseAll();
}

bool SharedLine::Start(const std::vector<const PtyRelay*>& relays, const std::string& linkPath) {
    // While the carrier runs, a second call changes nothing: its relays and link path are ignored.
    if (thread_.joinable()) {
        return true;
    }
    auto line = OpenLineEnds(error_);
    if (!line) {
        return false;
    }
    line_ = std::move(*line);
    for (const PtyRelay* relay : relays) {
        const Handle end = relay->OpenFarEnd(error_);
        if (end == kNoHandle) {
            // relayEnds_ holds the ends opened before the failing one; they are closed together
            // with the new line.
            CloseAll();
            return false;
        }
        relayEnds_.push_back(end);
    }
    if (!linkPath.empty()) {
        if (!MakeDeviceLink(linkPath, line_.name, error_)) {
            CloseAll();
            return false;
        }
        linkPath_ = linkPath;
    }
    // An earlier Stop leaves the flag set, and Carry would then return at once.
    stopping_ = false;
    thread_ = std::thread([this] { Carry(); });
    return true;
}

void SharedLine::Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    RemoveDeviceLink(linkPath_, line_.name);
    linkPath_.clear();
}

Handle SharedLine::OpenFarEnd(std::string& error) const {
    if (line_.nearEnd == kNoHandle) {
        error = "the shared line has no line before it starts";
        return kNoHandle;
    }
    return sim::OpenFarEnd(line_, error);
}

void SharedLine::CloseAll() {
    for (const Handle end : relayEnds_) {
        CloseEnd(end);
    }
    relayEnds_.clear();
    CloseLineEnds(line_);
}

void SharedLine::Carry() {
    // Entry 0 is the master's side of the line, the others the relays in order.
    std::vector<Watch> watched;
    watched.push_back({line_.nearEnd});
    for (const Handle end : relayEnds_) {
        watched.push_back({end});
    }
    std::uint8_t buffer[512];
    while (!stopping_) {
        if (!WaitReadable(watched, kStopPoll)) {
            continue;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (!watched[i].readable) {
                continue;
            }
            // A failed read counts as 0 bytes, so that end is passed over until the next wait.
            const std::size_t n = ReadNow(watched[i].handle, buffer).value_or(0);
            if (n == 0) {
                continue;
            }
            const std::span<const std::uint8_t> bytes(buffer, n);
            if (i == 0) {
                for (const Handle end : relayEnds_) {
                    (void)WriteAll(end, bytes, kWriteRoomWaitMs, true);
                }
            } else {
                (void)WriteAll(line_.nearEnd, bytes, kWriteRoomWaitMs, true);
            }
        }
    }
}

}  // namespace mzr::sim
