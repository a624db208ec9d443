#include "sim/net_listener.h"

#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "comm/check_frame.h"
#include "comm/mbap.h"
#include "sim/listen_socket.h"

namespace mzr::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 25;
constexpr auto kPoll = std::chrono::milliseconds(kPollMs);

}  // namespace

NetListener::NetListener(comm::LinkUrl url, Handle lineEnd, comm::LineTiming line)
    : url_(std::move(url)), line_(line), lineFd_(lineEnd) {}

NetListener::NetListener(comm::LinkUrl url, std::string devicePath, comm::LineTiming line)
    : url_(std::move(url)), devicePath_(std::move(devicePath)), line_(line) {}

NetListener::~NetListener() {
    Stop();
    CloseEnd(listenFd_);
    CloseEnd(lineFd_);
}

bool NetListener::Start() {
    if (thread_.joinable()) {
        return true;
    }
    if (listenFd_ == kNoHandle) {
        listenFd_ = ListenAt(url_, error_);
    }
    if (listenFd_ == kNoHandle) {
        return false;
    }
    if (lineFd_ == kNoHandle && !devicePath_.empty()) {
        lineFd_ = OpenDevice(devicePath_, error_);
    }
    if (lineFd_ == kNoHandle) {
        if (devicePath_.empty()) {
            error_ = "no line to serve at " + comm::LinkUrlText(url_);
        }
        return false;
    }
    error_.clear();
    stopping_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void NetListener::Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void NetListener::Serve() {
    const bool gateway = url_.kind == comm::StreamKind::kModbusTcp;
    Handle master = kNoHandle;
    comm::MbapStreamReader requests;
    // The transaction id of the gateway's request on the line, whose reply it waits for.
    bool asked = false;
    std::uint16_t askedId = 0;
    std::vector<std::uint8_t> reply;
    // When the relay's last byte was read: a request starts no sooner than the line's silence
    // after it. A request's own bytes follow one another at once (none heard: the earliest
    // time there is, whose silence is long past).
    constexpr Clock::time_point kNothingHeard = Clock::time_point::min();
    Clock::time_point lastHeard = kNothingHeard;
    const auto toLine = [&](std::span<const std::uint8_t> bytes) {
        if (lastHeard != kNothingHeard) {
            std::this_thread::sleep_until(lastHeard + line_.InterFrameSilence());
            lastHeard = kNothingHeard;
        }
        // The line is non-blocking: a write waits for room in small steps.
        (void)WriteAll(lineFd_, bytes, kPollMs, false);
    };
    const auto dropMaster = [&] {
        CloseEnd(master);
        master = kNoHandle;
        asked = false;
        reply.clear();
    };
    // A master that has gone is told by its next read. One that takes nothing for a while
    // has stopped reading, and is dropped as a device server drops a dead client: the relay's
    // bytes would otherwise pile up behind it, and Stop would wait for them.
    const auto toMaster = [&](std::span<const std::uint8_t> bytes) {
        Clock::time_point lastTaken = Clock::now();
        while (!bytes.empty() && !stopping_) {
            const std::optional<std::size_t> sent = SendWithin(master, bytes, kPollMs);
            if (!sent) {
                return;
            }
            if (*sent > 0) {
                bytes = bytes.subspan(*sent);
                lastTaken = Clock::now();
            } else if (Clock::now() - lastTaken >= kStalledMasterDrop) {
                std::fprintf(stderr, "%s: dropped a master that took nothing for %lld s\n",
                             comm::LinkUrlText(url_).c_str(),
                             static_cast<long long>(kStalledMasterDrop.count()));
                dropMaster();
                return;
            }
        }
    };
    std::uint8_t chunk[4096];
    while (!stopping_) {
        // While a master is connected the next waits in the listen queue, unaccepted: its
        // connect succeeds, and its requests are read once the one before has gone.
        Watch fds[3] = {{master == kNoHandle ? listenFd_ : kNoHandle}, {lineFd_}, {master}};
        if (!WaitReadable(fds, kPoll)) {
            continue;
        }
        if (fds[0].readable) {
            master = AcceptMaster(listenFd_);
            requests.Reset();
        }
        if (fds[1].readable) {
            const std::size_t got = ReadNow(lineFd_, chunk).value_or(0);
            if (got > 0) {
                lastHeard = Clock::now();
                const std::span<const std::uint8_t> bytes(chunk, got);
                if (master != kNoHandle && !gateway) {
                    toMaster(bytes);
                } else if (master != kNoHandle && asked) {
                    reply.insert(reply.end(), bytes.begin(), bytes.end());
                    // The reply ends where its bytes first make a CRC-valid frame.
                    if (comm::CheckFrame(reply)) {
                        if (const auto adu = comm::MbapFromRtu(reply, askedId)) {
                            toMaster(*adu);
                        }
                        asked = false;
                        reply.clear();
                    }
                }
            }
        }
        if (master != kNoHandle && (fds[2].readable || fds[2].hungUp)) {
            const std::optional<std::size_t> got = ReadNow(master, chunk);
            if (!got) {
                dropMaster();
                continue;
            }
            // The master's socket is non-blocking: a read that was woken for nothing is no end.
            if (*got == 0) {
                continue;
            }
            const std::span<const std::uint8_t> bytes(chunk, *got);
            if (!gateway) {
                toLine(bytes);
                continue;
            }
            requests.Append(bytes);
            std::string error;
            while (auto adu = requests.Next(error)) {
                const comm::Frame frame = comm::RtuFromPdu(adu->unit, adu->pdu);
                asked = true;
                askedId = adu->transactionId;
                reply.clear();
                toLine(frame);
            }
            if (!error.empty()) {
                dropMaster();  // a gateway cannot follow such a stream further
            }
        }
    }
    CloseEnd(master);
}

}  // namespace mzr::sim
