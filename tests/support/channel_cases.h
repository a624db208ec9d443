#pragma once

// The cases that both serial channels are held to, whichever loop they read in: the bursts a
// channel drops and why, and the requests it must put on the line exactly as built.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/frame.h"
#include "comm/frame_assembler.h"
#include "comm/link.h"
#include "comm/request_builder.h"
#include "comm/trace.h"
#include "support/channel_frames.h"

namespace mzr::test {

// A burst on the line that is no frame, and the reason the channel drops it for.
struct NoFrameBurst {
    const char* name;
    comm::Frame burst;
    comm::DropReason reason;
};

inline std::vector<NoFrameBurst> BurstsThatAreNoFrame() {
    comm::Frame badCrc = kReply;
    badCrc.back() ^= 0x01;
    return {
        {"bad CRC", badCrc, comm::DropReason::kBadCrc},
        {"noise before a reply", Joined({0xFF}, kReply), comm::DropReason::kBadCrc},
        {"two bytes", {0x01, 0x03}, comm::DropReason::kTooShort},
        {"longer than any frame", comm::Frame(5000, 0xAA), comm::DropReason::kOverflow},
    };
}

// The trace of a dropped burst gives its reason and its bytes; an overflow's trace holds what
// the receive buffer took, not the whole burst.
inline void ExpectTracedAsDropped(const comm::TraceEvent& traced, const NoFrameBurst& burst) {
    EXPECT_EQ(traced.dropReason, burst.reason);
    if (burst.reason != comm::DropReason::kOverflow) {
        EXPECT_EQ(traced.bytes, burst.burst);
    }
}

// The largest download, 46 registers: 101 bytes that go out in one write.
inline std::vector<std::uint16_t> LargestDownloadWords() {
    std::vector<std::uint16_t> words(46);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<std::uint16_t>(0x0101 * i);
    }
    return words;
}

// One request of each kind the relay is sent, and the bytes that must reach the line for it.
struct RequestCase {
    const char* name;
    // Sends the request; returns the number of bytes written.
    std::size_t (*send)(comm::Link& link);
    comm::Frame onTheLine;
};

inline std::vector<RequestCase> RequestsOfEachKind() {
    return {
        {"device check", [](comm::Link& link) { return link.ReadHoldingRegisters(1, 0, 20); },
         kDeviceCheck},
        {"coil 2001 on",
         [](comm::Link& link) { return link.WriteSingleCoil(1, 2001, comm::kCoilOn); },
         kCoil2001On},
        {"largest download",
         [](comm::Link& link) {
             return link.WriteMultipleRegisters(1, 4000, LargestDownloadWords());
         },
         *comm::BuildWriteMultipleRegisters(1, 4000, LargestDownloadWords())},
    };
}

}  // namespace mzr::test
