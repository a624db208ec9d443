#pragma once

// The frames with which the tests of both serial channels play the relay, and the requests
// they expect on the line. CRCs worked out with an independent CRC-16/MODBUS routine (bitwise,
// polynomial 0xA001), not with ours.
#include <cstddef>
#include <iterator>

#include "comm/frame.h"

namespace mzr::test {

// Slave 1 answers a read of two registers with 0x1234 and 0x5678.
inline const comm::Frame kReply = {0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78, 0x81, 0x07};
// Slave 1 answers a read of one register with 42.
inline const comm::Frame kShortReply = {0x01, 0x03, 0x02, 0x00, 0x2A, 0x39, 0x9B};
// The reply to function 7 (read exception status) of slave 1, status 0x6D: a function the
// relay never answers with, so nothing tells its length and only the silence ends it.
inline const comm::Frame kReplyOfNoKnownLength = {0x01, 0x07, 0x6D, 0xE3, 0xDD};
// Slave 1's function 16 echo of start 4000, 46 registers.
inline const comm::Frame kWriteEcho = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x2E, 0x43, 0x23};

// The device check of slave 1, worked out by hand in the protocol's documentation.
inline const comm::Frame kDeviceCheck = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};
// Coil 2001 of slave 1 on.
inline const comm::Frame kCoil2001On = {0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77};

// Bytes `from` up to `to` of a frame: a reply that reaches the line in pieces.
inline comm::Frame Part(const comm::Frame& frame, std::size_t from, std::size_t to) {
    return comm::Frame(std::next(frame.begin(), static_cast<std::ptrdiff_t>(from)),
                       std::next(frame.begin(), static_cast<std::ptrdiff_t>(to)));
}

// Two frames back to back, as they reach the channel in one read.
inline comm::Frame Joined(const comm::Frame& first, const comm::Frame& second) {
    comm::Frame joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

}  // namespace mzr::test
