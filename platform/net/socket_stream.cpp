/*
 * Builds the stream's reads and writes on single-step calls that each system supplies. A read
 * stops at a loss and remembers it in lost_, so later reads return nothing, while a write repeats
 * partial sends until all bytes are taken or one deadline passes. Close resets the handle and both
 * loss records, so the object can be opened again.
 */
#include "net/socket_stream.h"

#include <utility>

// What the POSIX and the Winsock streams share; each system's calls are in its own file.
namespace mzr::platform {

SocketStream::~SocketStream() {
    Close();
}

comm::OpenFailure SocketStream::Failure(comm::OpenError error, const comm::LinkUrl& url,
                                        std::string message) {
    comm::OpenFailure failure;
    failure.error = error;
    failure.device = comm::LinkUrlText(url);
    failure.systemMessage = std::move(message);
    return failure;
}

void SocketStream::Close() {
    if (fd_ != kNoSocket) {
        CloseSocket(fd_);
        fd_ = kNoSocket;
    }
    lost_ = false;
    untoldLoss_.reset();
}

std::optional<std::string> SocketStream::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    // A loss met while discarding is handed over before the socket is touched, since lost_ is
    // already set and the next check would hide it.
    if (untoldLoss_) {
        return std::exchange(untoldLoss_, std::nullopt);
    }
    if (fd_ == kNoSocket || lost_) {
        return std::nullopt;
    }
    std::optional<std::string> loss = ReceiveUntilEmpty(bytes);
    lost_ = loss.has_value();
    return loss;
}

bool SocketStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    if (fd_ == kNoSocket) {
        why = "not connected";
        return false;
    }
    // One deadline covers the whole write: after 1500 ms of waiting, the next wait gets at most
    // 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + kWriteWait;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::size_t taken = 0;
        std::string error;
        switch (SendSome(bytes.subspan(sent), taken, error)) {
            case SendStep::kTaken:
                sent += taken;
                continue;
            case SendStep::kInterrupted:
                continue;
            case SendStep::kFull: {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                // A wait that merely ran out also returns true; the next send then reports kFull
                // with no time left, which ends the loop.
                if (left.count() > 0 && WaitForRoom(left)) {
                    continue;
                }
                why = "the connection took no more bytes";
                return false;
            }
            case SendStep::kFailed:
                break;
        }
        why = error.empty() ? "nothing sent" : error;
        return false;
    }
    return true;
}

void SocketStream::DiscardInput() {
    std::vector<std::uint8_t> dropped;
    // ReadAvailable empties untoldLoss_ as it returns it, so storing the result again keeps the
    // loss through repeated discards.
    if (auto loss = ReadAvailable(dropped)) {
        untoldLoss_ = std::move(loss);
    }
}

}  // namespace mzr::platform
