#include "sim/pty_relay.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "comm/check_frame.h"
#include "sim/device_link.h"

namespace mzr::sim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// The loop looks at the stop flag at least this often, so that Stop is quick (tests start and
// stop a relay each).
constexpr nanoseconds kStopPoll = std::chrono::milliseconds(25);

// A request to every slave; none answers it.
constexpr std::uint8_t kBroadcastAddress = 0;

// On the steady clock, as the reader and the writes count.
nanoseconds Now() {
    return Clock::now().time_since_epoch();
}

// How long one reply write may wait for room in the terminal's buffer before the rest is
// dropped, as bytes are lost on a line that nobody reads.
constexpr int kWriteRoomWaitMs = 100;

}  // namespace

PtyRelay::PtyRelay(RelayProfile profile, FaultPlan plan)
    : profile_(std::move(profile)), image_(profile_), handler_(image_), plan_(std::move(plan)) {}

PtyRelay::~PtyRelay() {
    Stop();
    CloseLineEnds(line_);
}

bool PtyRelay::Start(const std::string& linkPath) {
    if (IsRunning()) {
        return true;
    }
    error_.clear();
    if (const auto problem = ProfileError(profile_)) {
        error_ = "cannot serve " + profile_.model + ": " + *problem;
        return false;
    }
    if (!HasLine() && !OpenTerminal()) {
        return false;
    }
    if (!linkPath.empty() && !MakeLink(linkPath)) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void PtyRelay::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    RemoveLink();
}

bool PtyRelay::OpenTerminal() {
    // Reads wait in the relay's own poll; writes must not block when nobody reads the far side.
    auto line = OpenLineEnds(error_);
    if (!line) {
        return false;
    }
    line_ = std::move(*line);
    return true;
}

Handle PtyRelay::OpenFarEnd(std::string& error) const {
    if (!HasLine()) {
        error = "the relay has no line before it starts";
        return kNoHandle;
    }
    return sim::OpenFarEnd(line_, error);
}

bool PtyRelay::MakeLink(const std::string& path) {
    if (!MakeDeviceLink(path, line_.name, error_)) {
        return false;
    }
    linkPath_ = path;
    return true;
}

void PtyRelay::RemoveLink() {
    RemoveDeviceLink(linkPath_, line_.name);
    linkPath_.clear();
}

void PtyRelay::SetFaultPlan(FaultPlan plan) {
    std::lock_guard lock(mutex_);
    plan_ = std::move(plan);
    requestsUnderPlan_ = 0;
}

FaultPlan PtyRelay::CurrentFaultPlan() const {
    std::lock_guard lock(mutex_);
    return plan_;
}

std::vector<std::uint16_t> PtyRelay::DownloadBlock() const {
    std::lock_guard lock(mutex_);
    return image_.DownloadBlock();
}

std::array<std::uint16_t, kStateFlagsCount> PtyRelay::StateFlags() const {
    std::lock_guard lock(mutex_);
    return image_.StateFlags();
}

void PtyRelay::SetStateFlags(std::uint16_t flags1100, std::uint16_t flags1101) {
    std::lock_guard lock(mutex_);
    image_.SetStateFlags(flags1100, flags1101);
}

bool PtyRelay::SetMeasurements(std::span<const std::uint16_t> values) {
    std::lock_guard lock(mutex_);
    return image_.SetMeasurements(values);
}

std::vector<std::uint16_t> PtyRelay::FaultRecord() const {
    std::lock_guard lock(mutex_);
    return image_.FaultRecord();
}

bool PtyRelay::SetFaultRecord(std::span<const std::uint16_t> values) {
    std::lock_guard lock(mutex_);
    return image_.SetFaultRecord(values);
}

std::size_t PtyRelay::RequestsReceived() const {
    std::lock_guard lock(mutex_);
    return requestsReceived_;
}

std::size_t PtyRelay::RequestsDone() const {
    std::lock_guard lock(mutex_);
    return requestsDone_;
}

bool PtyRelay::WaitForRequestsReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requestsReceived_ >= count; });
}

bool PtyRelay::WaitForRequestsDone(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requestsDone_ >= count; });
}

void PtyRelay::SetObserver(std::function<void(const Exchange&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::size_t PtyRelay::RequestsTooSoon() const {
    std::lock_guard lock(mutex_);
    return requestsTooSoon_;
}

void PtyRelay::Serve() {
    KeepTimersFine();
    std::optional<LineTiming> lineSpeed = CurrentFaultPlan().lineSpeed;
    LineReader reader(lineSpeed.value_or(LineTiming{}), lineSpeed.has_value());
    // Frames heard while an answer is still being written wait their turn, as on a relay that
    // handles one request at a time; the line is read all the while.
    std::deque<LineReader::Heard> waiting;
    std::vector<TimedWrite> writes;
    std::size_t nextWrite = 0;
    bool answering = false;
    nanoseconds answerEnded{0};
    while (!Stopping()) {
        // A plan that changes the line's pace changes how the line is heard from the next
        // frame on.
        if (const auto pace = CurrentFaultPlan().lineSpeed; pace != lineSpeed) {
            lineSpeed = pace;
            reader.SetPace(lineSpeed.value_or(LineTiming{}), lineSpeed.has_value());
        }
        const std::vector<LineReader::Heard> ended = reader.TakeEnded(Now());
        if (!ended.empty()) {
            waiting.insert(waiting.end(), ended.begin(), ended.end());
            CountReceived(ended.size());
        }
        if (!answering && !waiting.empty()) {
            const LineReader::Heard heard = std::move(waiting.front());
            waiting.pop_front();
            writes = Answer(heard, answerEnded);
            nextWrite = 0;
            answering = true;
        }
        if (answering) {
            while (nextWrite < writes.size() && writes[nextWrite].at <= Now()) {
                // Stamped before the write: the master cannot have the byte any sooner, so the
                // silence the relay then measures is never shorter than the master's.
                reader.OnSent(Now());
                WriteToLine(writes[nextWrite].bytes);
                ++nextWrite;
            }
            if (nextWrite == writes.size()) {
                answering = false;
                answerEnded = Now();
                CountDone();
                continue;
            }
        }
        nanoseconds wake = Now() + kStopPoll;
        if (const auto deadline = reader.Deadline()) {
            wake = std::min(wake, *deadline);
        }
        if (answering) {
            wake = std::min(wake, writes[nextWrite].at);
        }
        Watch line{line_.nearEnd};
        if (WaitReadable({&line, 1}, wake - Now()) && line.readable) {
            if (!ReadLine(reader)) {
                // Not the quiet line but the terminal itself failing: wait a little rather
                // than spin.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    // Stopped: what was heard and not answered is done with, unanswered.
    CountDone(waiting.size() + (answering ? 1 : 0));
}

bool PtyRelay::ReadLine(LineReader& reader) {
    std::uint8_t buffer[512];
    for (;;) {
        const std::optional<std::size_t> n = ReadNow(line_.nearEnd, buffer);
        if (!n) {
            return false;
        }
        if (*n == 0) {
            return true;
        }
        // Stamped after the read: the bytes were there then or sooner.
        reader.OnReceived({buffer, *n}, Now());
    }
}

std::vector<TimedWrite> PtyRelay::Answer(const LineReader::Heard& heard,
                                         nanoseconds previousAnswerEnded) {
    Exchange exchange;
    std::function<void(const Exchange&)> observer;
    std::optional<LineTiming> lineSpeed;
    {
        std::lock_guard lock(mutex_);
        exchange.tooSoon = heard.tooSoon;
        if (heard.tooSoon) {
            ++requestsTooSoon_;
        }
        const std::uint8_t address = image_.SlaveAddress();
        const bool forThisRelay =
            heard.bytes.size() >= 4 && comm::CheckFrame(heard.bytes) &&
            (heard.bytes[0] == address || heard.bytes[0] == kBroadcastAddress);
        if (!forThisRelay && !heard.tooSoon) {
            return {};
        }
        // A strict relay took it for the tail of its own reply: it never heard a request.
        if (forThisRelay && !(heard.tooSoon && plan_.strictSilence)) {
            const std::size_t index = requestsUnderPlan_++;
            const auto reply = handler_.Handle(heard.bytes, ReplyOptionsFor(plan_, index));
            if (reply) {
                exchange.reply = ReplySegments(plan_, index, *reply, profile_.registerCount);
                exchange.writes =
                    ScheduleReply(exchange.reply, heard.bytes.size(), plan_.lineSpeed);
            }
        }
        observer = observer_;
        lineSpeed = plan_.lineSpeed;
    }
    // The writes count from the request's start on the line at line speed (ScheduleReply adds
    // its wire time and the silence), from the end of its silence without; and from the end of
    // the answer before when the request had to wait for that one.
    const nanoseconds lead =
        lineSpeed ? lineSpeed->CharactersTime(heard.bytes.size()) + lineSpeed->InterFrameSilence()
                  : nanoseconds(0);
    const nanoseconds origin = std::max(heard.endedAt, previousAnswerEnded) - lead;
    exchange.origin = Clock::time_point(std::chrono::duration_cast<Clock::duration>(origin));
    exchange.request = heard.bytes;
    if (observer) {
        observer(exchange);
    }
    std::vector<TimedWrite> writes = std::move(exchange.writes);
    for (TimedWrite& write : writes) {
        write.at += origin;
    }
    return writes;
}

void PtyRelay::CountReceived(std::size_t frames) {
    {
        std::lock_guard lock(mutex_);
        requestsReceived_ += frames;
    }
    changed_.notify_all();
}

void PtyRelay::CountDone(std::size_t frames) {
    if (frames == 0) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        requestsDone_ += frames;
    }
    changed_.notify_all();
}

bool PtyRelay::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void PtyRelay::WriteToLine(std::span<const std::uint8_t> bytes) {
    (void)WriteAll(line_.nearEnd, bytes, kWriteRoomWaitMs, true);
}

}  // namespace mzr::sim
