#pragma once

// A server on a free port of 127.0.0.1 that the test plays by hand, on POSIX sockets or on
// Winsock: the same cases run on Linux and, cross-built, under wine. Every wait is bounded.
#include <cstdint>
#include <string>

#include "comm/frame.h"

namespace mzr::test {

// True when the test runs under wine, whose sockets are Linux's underneath: its recv reports a
// connection reset by the peer at times as a reset, at times as an orderly close (a Linux
// server's reset, too).
bool RunsUnderWine();

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // False when no port could be bound and listened on.
    bool IsListening() const;
    // "tcp://127.0.0.1:PORT" for `scheme` "tcp".
    std::string Url(const std::string& scheme, const std::string& host = "127.0.0.1") const;

    // Takes the connection that waits in the listen queue; false when none came within `ms`.
    bool Accept(int ms = 5000);
    // No more connections: a connect to the port is refused from now on.
    void StopListening();

    bool Send(const comm::Frame& bytes);
    // Up to `count` bytes the client sent, waiting at most `ms` for each piece.
    comm::Frame Receive(std::size_t count, int ms = 2000);
    // Ends the accepted connection in order (FIN), or with a reset (RST).
    void Close();
    void Reset();

  private:
    std::uintptr_t listener_;
    std::uintptr_t peer_;
    std::uint16_t port_ = 0;
};

}  // namespace mzr::test
