#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/link_url.h"
#include "comm/open_error.h"

namespace mzr::platform {

// The system's handle of a socket: a descriptor on POSIX systems, a SOCKET on Windows, which
// is no file descriptor and no int.
#ifdef _WIN32
using NativeSocket = std::uintptr_t;
inline constexpr NativeSocket kNoSocket = ~NativeSocket{0};
#else
using NativeSocket = int;
inline constexpr NativeSocket kNoSocket = -1;
#endif

// A TCP connection to a device server, non-blocking once connected, with the calls of a
// terminal: what the poll loop's channel needs of a byte stream.
class SocketStream {
  public:
    // How long a connect may take, per address the name resolves to.
    static constexpr int kConnectTimeoutMs = 3000;

    SocketStream() = default;
    ~SocketStream();
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    // Resolves the host (numeric, or a name through the system's resolver) and connects to the
    // first address that takes the connection, each within kConnectTimeoutMs. An open stream
    // is closed first. On failure it stays closed and the result says why.
    comm::OpenFailure Open(const comm::LinkUrl& url);
    void Close();
    bool IsOpen() const { return fd_ != kNoSocket; }
    NativeSocket Descriptor() const { return fd_; }

    // Appends what has arrived to `bytes` without waiting. The read that finds the connection
    // closed or reset by the server returns why, once; later reads read nothing.
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes);
    // Sends every byte, waiting a bounded time for room. False, with `why`, when the
    // connection refused them.
    bool Write(std::span<const std::uint8_t> bytes, std::string& why);
    // Drops what has arrived and not been read.
    void DiscardInput();

  private:
    // How long a write waits in all for the connection to take its bytes.
    static constexpr std::chrono::milliseconds kWriteWait{2000};

    // What one send call did.
    enum class SendStep {
        kTaken,        // some bytes went
        kInterrupted,  // by a signal: send again at once
        kFull,         // no room now: wait for some
        kFailed,       // the connection refused them, for a reason
    };

    static comm::OpenFailure Failure(comm::OpenError error, const comm::LinkUrl& url,
                                     std::string message = {});

    // Each system's calls (socket_stream_posix.cpp, socket_stream_windows.cpp) on the open
    // socket; what they share is in socket_stream.cpp.
    static void CloseSocket(NativeSocket socket);
    // Appends what has arrived until the socket would block; why the connection ended, when
    // the server closed or reset it.
    std::optional<std::string> ReceiveUntilEmpty(std::vector<std::uint8_t>& bytes);
    // `taken` bytes sent (kTaken), or none and why (kFailed: `error`, empty when the system
    // gave none).
    SendStep SendSome(std::span<const std::uint8_t> bytes, std::size_t& taken, std::string& error);
    // Waits at most `wait` for room to send; false when the wait itself failed.
    bool WaitForRoom(std::chrono::milliseconds wait);

    NativeSocket fd_ = kNoSocket;
    bool lost_ = false;
    // A loss that DiscardInput met, told by the next ReadAvailable.
    std::optional<std::string> untoldLoss_;
};

}  // namespace mzr::platform
