// The relay's line through the per-system calls: the same cases on Linux and, cross-built,
// under wine, where the line is a loopback socket pair instead of a pseudo-terminal.
#include "sim/line_io.h"

#include <gtest/gtest.h>

#ifdef _WIN32
// GetHandleInformation; windows.h also defines `far`, which no name here may be.
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include <chrono>

#include "comm/request_builder.h"
#include "golden_frames.h"
#include "loopback.h"
#include "sim/listen_socket.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"

namespace mzr::sim {
namespace {

using std::chrono::milliseconds;
using test::Bytes;

// Everything `handle` delivers until `size` bytes have come or `wait` has passed.
Bytes ReadUpTo(Handle handle, std::size_t size, milliseconds wait = milliseconds(2000)) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (bytes.size() < size && std::chrono::steady_clock::now() < deadline) {
        Watch watch{handle};
        if (!WaitReadable({&watch, 1}, milliseconds(50)) || !watch.readable) {
            continue;
        }
        std::uint8_t chunk[512];
        const auto n = ReadNow(handle, chunk);
        if (!n) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + *n);
    }
    return bytes;
}

// Whether a program started now would get `handle` too.
bool Inherited(Handle handle) {
#ifdef _WIN32
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags) == 0 ||
           (flags & HANDLE_FLAG_INHERIT) != 0;
#else
    const int flags = ::fcntl(static_cast<int>(handle), F_GETFD);
    return flags < 0 || (flags & FD_CLOEXEC) == 0;
#endif
}

struct Pair {
    Handle ends[2] = {kNoHandle, kNoHandle};
    ~Pair() {
        CloseEnd(ends[0]);
        CloseEnd(ends[1]);
    }
};

struct Owned {
    Handle handle = kNoHandle;
    ~Owned() { CloseEnd(handle); }
};

comm::LinkUrl LoopbackUrl() {
    return {comm::StreamKind::kRtuOverTcp, "127.0.0.1", 0};
}

// A master connected to `listener` and taken by it.
struct Accepted {
    Owned client;
    Owned master;
};
void AcceptOne(Handle listener, std::uint16_t port, Accepted& accepted) {
    accepted.client.handle = test::ConnectToLoopback(port);
    ASSERT_NE(accepted.client.handle, kNoHandle);
    Watch waiting{listener};
    ASSERT_TRUE(WaitReadable({&waiting, 1}, milliseconds(2000)));
    accepted.master.handle = AcceptMaster(listener);
    ASSERT_NE(accepted.master.handle, kNoHandle);
}

TEST(LineIoTest, ASocketPairCarriesBytesBothWaysAndTellsWhenTheOtherEndHasGone) {
    Pair pair;
    ASSERT_FALSE(MakeSocketPair(pair.ends));
    std::uint8_t chunk[64];
    // Non-blocking: nothing there is nothing, not a wait and not the end.
    EXPECT_EQ(ReadNow(pair.ends[1], chunk), std::optional<std::size_t>(0));
    Watch quiet{pair.ends[1]};
    EXPECT_FALSE(WaitReadable({&quiet, 1}, milliseconds(20)));

    ASSERT_TRUE(SendAll(pair.ends[0], test::kDeviceCheck));
    EXPECT_EQ(ReadUpTo(pair.ends[1], test::kDeviceCheck.size()), test::kDeviceCheck);
    ASSERT_TRUE(WriteAll(pair.ends[1], test::kDeviceCheckReply, 25, true));
    EXPECT_EQ(ReadUpTo(pair.ends[0], test::kDeviceCheckReply.size()), test::kDeviceCheckReply);

    CloseEnd(pair.ends[0]);
    pair.ends[0] = kNoHandle;
    Watch gone{pair.ends[1]};
    ASSERT_TRUE(WaitReadable({&gone, 1}, milliseconds(2000)));
    EXPECT_EQ(ReadNow(pair.ends[1], chunk), std::nullopt);
}

// A program started with inherited handles must not keep the relay's line, or the library's
// end of it, open after the relay has stopped.
TEST(LineIoTest, NoEndOfAPairOrOfTheLineIsInheritedByAStartedProgram) {
    Pair pair;
    ASSERT_FALSE(MakeSocketPair(pair.ends));
    EXPECT_FALSE(Inherited(pair.ends[0]));
    EXPECT_FALSE(Inherited(pair.ends[1]));

    std::string error;
    auto line = OpenLineEnds(error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(Inherited(line->nearEnd));
    EXPECT_FALSE(Inherited(line->farEnd));
    CloseLineEnds(*line);

    // Nor the listener's port, nor a master's connection to it.
    comm::LinkUrl url = LoopbackUrl();
    Owned listener{ListenAt(url, error)};
    ASSERT_NE(listener.handle, kNoHandle) << error;
    Accepted one;
    ASSERT_NO_FATAL_FAILURE(AcceptOne(listener.handle, url.port, one));
    EXPECT_FALSE(Inherited(listener.handle));
    EXPECT_FALSE(Inherited(one.master.handle));
}

// A connection that goes between the listener's poll and its accept leaves nothing to take:
// the accept must then come back, or the listener's thread could never stop.
TEST(LineIoTest, AListenerTakesAWaitingMasterAndNeverWaitsInAcceptOrReadWhenNothingIsThere) {
    comm::LinkUrl url = LoopbackUrl();
    std::string error;
    Owned listener{ListenAt(url, error)};
    ASSERT_NE(listener.handle, kNoHandle) << error;
    EXPECT_NE(url.port, 0) << "port 0 is written back as the one taken";
    EXPECT_EQ(test::ReturnsWithin(std::chrono::seconds(10), "an accept with no master waiting",
                                  [&] { return AcceptMaster(listener.handle); }),
              kNoHandle);

    Accepted one;
    ASSERT_NO_FATAL_FAILURE(AcceptOne(listener.handle, url.port, one));
    std::uint8_t chunk[64];
    EXPECT_EQ(test::ReturnsWithin(std::chrono::seconds(10), "a read of a quiet master",
                                  [&] { return ReadNow(one.master.handle, chunk); }),
              std::optional<std::size_t>(0));
    ASSERT_TRUE(SendAll(one.client.handle, test::kDeviceCheck));
    EXPECT_EQ(ReadUpTo(one.master.handle, test::kDeviceCheck.size()), test::kDeviceCheck);
}

// The relay's thread hears the request on its end of the line, cuts it by the silence and
// answers it, libmodbus framing the reply: the golden bytes on either system.
TEST(LineIoTest, ARelayAnswersThroughTheFarEndOfItsLine) {
    PtyRelay relay(test::A01Profile());
    std::string error;
    EXPECT_EQ(relay.OpenFarEnd(error), kNoHandle) << "a relay has no line before it starts";
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const Handle farEnd = relay.OpenFarEnd(error);
    ASSERT_NE(farEnd, kNoHandle) << error;
    ASSERT_TRUE(WriteAll(farEnd, test::kDeviceCheck, 25, true));
    EXPECT_EQ(ReadUpTo(farEnd, test::kDeviceCheckReply.size()), test::kDeviceCheckReply);
    // A request for another address on its line gets nothing.
    ASSERT_TRUE(WriteAll(farEnd, comm::BuildReadHoldingRegisters(2, 0, 20), 25, true));
    EXPECT_TRUE(relay.WaitForRequestsDone(2, std::chrono::seconds(2)));
    EXPECT_TRUE(ReadUpTo(farEnd, 1, milliseconds(100)).empty());
    CloseEnd(farEnd);
}

// Relays 1 and 2 on one line: the request for 2 reaches both, and only 2 answers.
TEST(LineIoTest, ASharedLineCarriesARequestToEveryRelayAndTheAnswerBack) {
    RelayProfile second = test::A01Profile();
    second.slaveAddress = 2;
    PtyRelay first(test::A01Profile());
    PtyRelay other(second);
    ASSERT_TRUE(first.Start()) << first.Error();
    ASSERT_TRUE(other.Start()) << other.Error();
    SharedLine line;
    ASSERT_TRUE(line.Start({&first, &other})) << line.Error();
    std::string error;
    const Handle farEnd = line.OpenFarEnd(error);
    ASSERT_NE(farEnd, kNoHandle) << error;

    const Bytes request = comm::BuildReadHoldingRegisters(2, 0, 20);
    ASSERT_TRUE(WriteAll(farEnd, request, 25, true));
    Bytes expected = test::kDeviceCheckReply;
    expected[0] = 2;
    comm::Frame body(expected.begin(), expected.end() - 2);
    comm::AppendCrc(body);
    EXPECT_EQ(ReadUpTo(farEnd, body.size()), body);
    // Relay 1 heard it too, and let it go unanswered.
    EXPECT_TRUE(first.WaitForRequestsDone(1, std::chrono::seconds(2)));
    EXPECT_TRUE(ReadUpTo(farEnd, 1, milliseconds(100)).empty());
    CloseEnd(farEnd);
}

}  // namespace
}  // namespace mzr::sim
