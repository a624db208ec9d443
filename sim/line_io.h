#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace mzr::sim {

// The system calls of the virtual relay's line and sockets, one file per system
// (line_io_posix.cpp, line_io_windows.cpp), so that the relay, the shared line and the
// listener are one implementation.
//
// A descriptor on POSIX systems, a SOCKET on Windows; both fit, and neither is ever -1 when
// valid (INVALID_SOCKET is all ones).
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// The two ends of a virtual relay's line. On POSIX systems a pseudo-terminal in raw mode at
// 19200 8N1: `near` is its master side (non-blocking), `far` its slave, kept open so that the
// master never reads end-of-file or EIO when a program on the far side closes its port, and so
// that the mode stays raw between its openings; `name` is the slave's device, what a master
// program opens. Windows has no pseudo-terminals: there the line is a connected pair of
// loopback sockets, both non-blocking; `far` is handed to the one that carries the line on,
// and `name` is empty, since no program can open the line by a name.
struct LineEnds {
    Handle nearEnd = kNoHandle;
    Handle farEnd = kNoHandle;
    std::string name;
};

// Empty, with `error` set, when the line cannot be made.
std::optional<LineEnds> OpenLineEnds(std::string& error);
// A non-blocking handle on the far side of `ends`, which the caller closes: the device opened
// again on POSIX systems; the far socket itself on Windows, handed over once (kNoHandle, with
// `error` set, afterwards).
Handle OpenFarEnd(LineEnds& ends, std::string& error);
// A line's device opened by its name, non-blocking, for the caller to close: POSIX systems
// only (kNoHandle, with `error` set, on Windows, which has no such devices, or when the device
// cannot be opened).
Handle OpenDevice(const std::string& path, std::string& error);
// Closes whatever of `ends` is still open.
void CloseLineEnds(LineEnds& ends);
void CloseEnd(Handle handle);

// Makes the system's sockets ready for use (Winsock, started once per process); true at once
// where they need nothing. False, with `error` set, when they cannot be had.
bool StartSockets(std::string& error);

// Two connected stream sockets, both non-blocking; the system's error when none can be made.
std::error_code MakeSocketPair(Handle (&ends)[2]);

// What `handle` holds now, without waiting: the number of bytes read (0: nothing yet, or the
// read was interrupted), or empty when the other side has closed or the handle failed.
std::optional<std::size_t> ReadNow(Handle handle, std::span<std::uint8_t> buffer);

// Writes all of `bytes` to a non-blocking handle. When the other side reads nothing, each
// wait for room lasts `roomWaitMs`; with `giveUp` the rest is then dropped, as bytes are lost
// on a line that nobody reads, and false returned. False too when the handle failed.
bool WriteAll(Handle handle, std::span<const std::uint8_t> bytes, int roomWaitMs, bool giveUp);

// Sends all of `bytes` on a socket, never raising SIGPIPE; false when the peer has gone.
bool SendAll(Handle socket, std::span<const std::uint8_t> bytes);

// Sends what of `bytes` a non-blocking socket takes, waiting up to `roomWaitMs` for room when
// it takes nothing at once, never raising SIGPIPE: the number of bytes sent (0: the peer took
// none in that time), or empty when the peer has gone or the socket failed.
std::optional<std::size_t> SendWithin(Handle socket, std::span<const std::uint8_t> bytes,
                                      int roomWaitMs);

// One handle to wait on: `readable` tells that a read will not wait (data, or the other side
// closed), `hungUp` that the other side has gone or the handle failed.
struct Watch {
    Handle handle = kNoHandle;
    bool readable = false;
    bool hungUp = false;
};
// Waits until one of `watches` (kNoHandle entries are skipped) can be read or `timeout` has
// run out; the flags are set on return. False when nothing is ready.
bool WaitReadable(std::span<Watch> watches, std::chrono::nanoseconds timeout);

// Asks for the thread's timers to keep time to the microsecond: a byte at line speed is due
// every 521 us at 19200 baud, and a frame ends 1.8 ms after its last byte. Windows gives no
// finer than a millisecond, for the whole process.
void KeepTimersFine();

}  // namespace mzr::sim
