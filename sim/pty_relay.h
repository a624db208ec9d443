#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sim/fault_plan.h"
#include "sim/line_io.h"
#include "sim/line_reader.h"
#include "sim/register_image.h"
#include "sim/relay_handler.h"
#include "sim/relay_profile.h"

namespace mzr::sim {

// A virtual relay on a pseudo-terminal: a master opens DevicePath() as it would open a serial
// port. Windows has no pseudo-terminals: there the relay's line is a loopback socket pair in
// the process, whose far end a listener or a shared line carries on (OpenFarEnd). A thread reads
// the line, cuts what it hears into frames by the line's silence (LineReader), hands the requests
// to the handler (libmodbus), applies the fault plan and writes the reply segments, and keeps
// listening while it waits to write them.
//
//     sim::PtyRelay relay(profile, sim::FaultPlan::Silent().ForFirst(1));
//     ASSERT_TRUE(relay.Start()) << relay.Error();
//     channel.Open(relay.DevicePath());
//     ...
//     EXPECT_EQ(relay.DownloadBlock(), expected);
//
// Every accessor is safe to call from any thread while the relay runs.
class PtyRelay {
  public:
    // Throws std::system_error when the handler's socket pair cannot be made (no descriptors
    // left); everything else that can fail is reported by Start.
    explicit PtyRelay(RelayProfile profile, FaultPlan plan = {});
    // Stops the relay and closes the pseudo-terminal.
    ~PtyRelay();
    PtyRelay(const PtyRelay&) = delete;
    PtyRelay& operator=(const PtyRelay&) = delete;

    // Opens the pseudo-terminal (once; a restart keeps the same device), makes a symbolic link
    // to it at `linkPath` when one is given, and starts answering. False, with Error() set,
    // when the profile is invalid or the terminal or the link cannot be made. The link
    // replaces a dangling one left by a relay that was killed, never a live path; Windows
    // makes none.
    bool Start(const std::string& linkPath = {});
    // Stops answering within about 25 ms, also during a delayed reply, which is then not sent,
    // and removes the link. The device stays open
    // until destruction.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }
    const std::string& Error() const { return error_; }

    // "/dev/pts/7": what a master opens. Empty before the first Start, and on Windows.
    const std::string& DevicePath() const { return line_.name; }
    // A handle on the far side of the line, for the one that carries it on (NetListener,
    // SharedLine), which closes it: the device opened again, or on Windows the far end of the
    // socket pair, handed over once. kNoHandle, with `error` set, when it cannot be had; also
    // before the first Start.
    Handle OpenFarEnd(std::string& error) const;
    const std::string& LinkPath() const { return linkPath_; }
    const RelayProfile& Profile() const { return profile_; }

    // Takes effect from the next request; a plan limited to the first K requests counts them
    // from here.
    void SetFaultPlan(FaultPlan plan);
    FaultPlan CurrentFaultPlan() const;

    // The register image, under the relay's lock.
    std::vector<std::uint16_t> DownloadBlock() const;
    std::array<std::uint16_t, kStateFlagsCount> StateFlags() const;
    void SetStateFlags(std::uint16_t flags1100, std::uint16_t flags1101);
    bool SetMeasurements(std::span<const std::uint16_t> values);
    std::vector<std::uint16_t> FaultRecord() const;
    bool SetFaultRecord(std::span<const std::uint16_t> values);
    // Anything else: `action(image)` runs under the lock; its result is returned by value.
    template <typename Action>
    auto WithImage(Action&& action) {
        std::lock_guard lock(mutex_);
        return action(image_);
    }

    // Frames read off the line, each as the line's silence ends it: requests for this relay,
    // for others, replies of others, noise. Done: how many of those the relay has finished with
    // (its reply written, or its silence decided).
    std::size_t RequestsReceived() const;
    // Frames that began within the silence after the relay's own last byte: what a master that
    // does not wait 3.5 characters after a reply sends. A strict relay ignores them.
    std::size_t RequestsTooSoon() const;
    std::size_t RequestsDone() const;
    // Wait until the counts reach `count`; false when `timeout` ran out first. Once a request
    // is done and got no reply, nothing more will come for it.
    bool WaitForRequestsReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForRequestsDone(std::size_t count, std::chrono::milliseconds timeout) const;

    // One request and what the relay sent back (no segments: silence): the fault's pieces,
    // and the writes that carry them with their times (one a byte at line speed).
    struct Exchange {
        // Where the writes' times count from: when the request began on the line (at line
        // speed) or when its silence ran out (without).
        std::chrono::steady_clock::time_point origin;
        std::vector<std::uint8_t> request;
        // It began within the silence after the relay's own last byte; a strict relay sent
        // nothing back.
        bool tooSoon = false;
        std::vector<Segment> reply;
        std::vector<TimedWrite> writes;
    };
    // Called on the relay's thread for every request to this relay (or broadcast, or begun
    // too soon), before the reply is sent. Set it before Start.
    void SetObserver(std::function<void(const Exchange&)> observer);

  private:
    bool OpenTerminal();
    bool MakeLink(const std::string& path);
    void RemoveLink();
    void Serve();
    // Reads whatever the line holds into `reader`; false when the terminal failed.
    bool ReadLine(LineReader& reader);
    // The writes that answer `heard` at their times on the steady clock; none for silence.
    std::vector<TimedWrite> Answer(const LineReader::Heard& heard, std::chrono::nanoseconds now);
    void CountReceived(std::size_t frames);
    void CountDone(std::size_t frames = 1);
    bool Stopping() const;
    void WriteToLine(std::span<const std::uint8_t> bytes);
    bool HasLine() const { return line_.nearEnd != kNoHandle; }

    const RelayProfile profile_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    RegisterImage image_;
    RelayHandler handler_;
    FaultPlan plan_;
    std::size_t requestsUnderPlan_ = 0;
    std::size_t requestsReceived_ = 0;
    std::size_t requestsTooSoon_ = 0;
    std::size_t requestsDone_ = 0;
    bool stopping_ = false;
    std::function<void(const Exchange&)> observer_;

    // The relay's line (LineEnds tells what each end is). Mutable for its far end, which on
    // Windows is handed over by OpenFarEnd.
    mutable LineEnds line_;
    std::string linkPath_;
    std::string error_;
    std::thread thread_;
};

}  // namespace mzr::sim
