#include "sim/pty_relay.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "sim/device_link.h"
#include "sim/modbus_context.h"
#include "sim/raw_terminal.h"

namespace mzr::sim {
namespace {

using Clock = std::chrono::steady_clock;

// The loop looks at the stop flag whenever no request has begun for 25 ms, so that Stop is
// quick (tests start and stop a relay each). Once a request has begun, its bytes must follow
// one another within 50 ms, half the master's 100 ms silence: a master writes a request in
// one go, so a longer pause means it was cut short.
constexpr ReceiveWaits kLineWaits{25'000, 50'000};

// How long one reply write may wait for room in the terminal's buffer before the rest is
// dropped, as bytes are lost on a line that nobody reads.
constexpr int kWriteRoomWaitMs = 100;

}  // namespace

PtyRelay::PtyRelay(RelayProfile profile, FaultPlan plan)
    : profile_(std::move(profile)), image_(profile_), handler_(image_), plan_(std::move(plan)) {}

PtyRelay::~PtyRelay() {
    Stop();
    if (slaveFd_ >= 0) {
        close(slaveFd_);
    }
    if (masterFd_ >= 0) {
        close(masterFd_);
    }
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
    if (masterFd_ < 0 && !OpenTerminal()) {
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
    // Reads wait in libmodbus's select; writes must not block when nobody reads the far side.
    auto terminal = OpenRawTerminal(error_);
    if (!terminal) {
        return false;
    }
    masterFd_ = terminal->masterFd;
    slaveFd_ = terminal->slaveFd;
    devicePath_ = std::move(terminal->devicePath);
    return true;
}

bool PtyRelay::MakeLink(const std::string& path) {
    if (!MakeDeviceLink(path, devicePath_, error_)) {
        return false;
    }
    linkPath_ = path;
    return true;
}

void PtyRelay::RemoveLink() {
    RemoveDeviceLink(linkPath_, devicePath_);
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

void PtyRelay::Serve() {
    // A byte at line speed is due every 521 us at 19200 baud; the kernel's default timer slack
    // of 50 us would let each wake-up come that much late. One nanosecond keeps the bytes on
    // their times (for this thread only).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::uint8_t address = CurrentAddress();
    ModbusContext line = NewSlaveContext(masterFd_, address, kLineWaits);
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (line && !Stopping()) {
        const int length = modbus_receive(line.get(), request);
        const int error = errno;
        const auto receivedAt = Clock::now();
        if (length > 0) {
            Answer({request, static_cast<std::size_t>(length)}, receivedAt);
            // A download that gave the relay another address moves it there after its echo.
            if (CurrentAddress() != address) {
                address = CurrentAddress();
                line = NewSlaveContext(masterFd_, address, kLineWaits);
            }
        } else if (length == 0) {
            // A request for another slave. libmodbus now expects that slave's reply and would
            // swallow the next frame as it; on this line no other slave answers, so the next
            // frame is the master's next request. A fresh context forgets the expectation.
            {
                std::lock_guard lock(mutex_);
                ++requestsReceived_;
                ++requestsDone_;
            }
            changed_.notify_all();
            line = NewSlaveContext(masterFd_, address, kLineWaits);
        } else if (error != ETIMEDOUT && error != EMBBADCRC && error != EMBBADDATA) {
            // Not the quiet line, noise or a broken request that the loop expects, but the
            // terminal itself failing: wait a little rather than spin.
            SleepUntil(Clock::now() + std::chrono::milliseconds(10));
        }
    }
}

void PtyRelay::Answer(std::span<const std::uint8_t> request, Clock::time_point receivedAt) {
    Exchange exchange;
    std::function<void(const Exchange&)> observer;
    {
        std::lock_guard lock(mutex_);
        ++requestsReceived_;
        const std::size_t index = requestsUnderPlan_++;
        const auto reply = handler_.Handle(request, ReplyOptionsFor(plan_, index));
        if (reply) {
            exchange.reply = ReplySegments(plan_, index, *reply, profile_.registerCount);
            exchange.writes = ScheduleReply(exchange.reply, request.size(), plan_.lineSpeed);
        }
        observer = observer_;
    }
    changed_.notify_all();
    exchange.request.assign(request.begin(), request.end());
    if (observer) {
        observer(exchange);
    }
    // Times count from the request's arrival, so the handler's own time is part of them.
    for (const TimedWrite& write : exchange.writes) {
        if (!SleepUntil(receivedAt + write.at)) {
            break;
        }
        WriteToLine(write.bytes);
    }
    CountDone();
}

std::uint8_t PtyRelay::CurrentAddress() const {
    std::lock_guard lock(mutex_);
    return image_.SlaveAddress();
}

void PtyRelay::CountDone() {
    {
        std::lock_guard lock(mutex_);
        ++requestsDone_;
    }
    changed_.notify_all();
}

bool PtyRelay::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool PtyRelay::SleepUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_until(lock, deadline, [this] { return stopping_; });
}

void PtyRelay::WriteToLine(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(masterFd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        pollfd room{masterFd_, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && poll(&room, 1, kWriteRoomWaitMs) > 0) {
            continue;
        }
        return;
    }
}

}  // namespace mzr::sim
