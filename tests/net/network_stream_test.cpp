// The network link's stream on the system's sockets, against a server played by hand on
// 127.0.0.1: bytes both ways as they are (tcp://) or in MBAP headers (mbtcp://), the ways a
// connect fails, and a connection lost told once. The same cases run on Linux and under wine.
#include "net/network_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/frame.h"
#include "net/loopback_server.h"
#include "support/channel_frames.h"

namespace mzr::platform {
namespace {

using test::kDeviceCheck;
using test::kReply;
using test::LoopbackServer;

// What the stream gives within `ms`: bytes until `count` came, or the loss it tells. The
// stream has no loop of its own; it is read every few milliseconds.
struct Reading {
    comm::Frame bytes;
    std::optional<std::string> loss;
};
Reading ReadFor(NetworkStream& stream, std::size_t count, int ms = 3000) {
    Reading reading;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (reading.bytes.size() < count && !reading.loss &&
           std::chrono::steady_clock::now() < deadline) {
        reading.loss = stream.ReadAvailable(reading.bytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return reading;
}

class NetworkStreamTest : public ::testing::Test {
  protected:
    // Connects to the server under `scheme` (and `host`), which then takes the connection.
    void Connect(const std::string& scheme, const std::string& host = "127.0.0.1") {
        ASSERT_TRUE(server.IsListening());
        stream.SetNoteHandler([this](const std::string& note) { notes.push_back(note); });
        const comm::OpenFailure failure = stream.Open(server.Url(scheme, host));
        ASSERT_EQ(failure.error, comm::OpenError::kNone) << comm::DescribeOpenFailure(failure);
        ASSERT_TRUE(server.Accept());
    }

    LoopbackServer server;
    NetworkStream stream;
    std::vector<std::string> notes;
};

// A device server in RTU mode: the frame goes on the stream as it is, CRC and all, and the
// reply comes back as it came, however it was cut. A name is resolved as a number is.
TEST_F(NetworkStreamTest, RtuFramesGoBothWaysAsTheyAre) {
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Connect("tcp", host);
        EXPECT_NE(stream.OpenNote().find("RTU frames on a TCP stream"), std::string::npos);
        std::string why;
        ASSERT_TRUE(stream.Write(kDeviceCheck, why)) << why;
        EXPECT_EQ(server.Receive(kDeviceCheck.size()), kDeviceCheck);
        ASSERT_TRUE(server.Send(test::Part(kReply, 0, 4)));
        ASSERT_TRUE(server.Send(test::Part(kReply, 4, kReply.size())));
        const Reading reading = ReadFor(stream, kReply.size());
        EXPECT_EQ(reading.bytes, kReply);
        EXPECT_FALSE(reading.loss);
        EXPECT_TRUE(notes.empty()) << "nothing is added on a raw stream";
        stream.Close();
        server.Close();
        EXPECT_FALSE(stream.IsOpen());
    }
}

// The MBAP header worked out by hand: transaction 1, protocol 0, length 6 (the unit id and
// the five bytes of the PDU), unit 1; the request's CRC stays off the stream. The reply under
// transaction 1 is given back as the RTU frame, with the CRC the relay would have sent.
TEST_F(NetworkStreamTest, AGatewaysRequestAndReplyAreFramedByTheirHeaders) {
    Connect("mbtcp");
    std::string why;
    ASSERT_TRUE(stream.Write(kDeviceCheck, why)) << why;
    const comm::Frame request = {0x00, 0x01, 0x00, 0x00, 0x00, 0x06,
                                 0x01, 0x03, 0x00, 0x00, 0x00, 0x14};
    EXPECT_EQ(server.Receive(request.size() + 1, 300), request) << "no CRC after the PDU";
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_NE(notes[0].find("stream TX MBAP 00 01 00 00 00 06 01"), std::string::npos) << notes[0];

    const comm::Frame reply = {0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01,
                               0x03, 0x04, 0x12, 0x34, 0x56, 0x78};
    ASSERT_TRUE(server.Send(test::Part(reply, 0, 5)));
    ASSERT_TRUE(server.Send(test::Part(reply, 5, reply.size())));
    const Reading reading = ReadFor(stream, kReply.size());
    EXPECT_EQ(reading.bytes, kReply);
    EXPECT_FALSE(reading.loss);
}

// A reply under an id never sent means no reply can be matched any more: told once as the
// gateway's failure, and nothing more is taken from the connection.
TEST_F(NetworkStreamTest, AReplyUnderATransactionNeverSentEndsTheLink) {
    Connect("mbtcp");
    std::string why;
    ASSERT_TRUE(stream.Write(kDeviceCheck, why)) << why;
    ASSERT_EQ(server.Receive(12).size(), 12U);
    ASSERT_TRUE(server.Send(
        {0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78}));
    const Reading reading = ReadFor(stream, 1);
    EXPECT_TRUE(reading.bytes.empty());
    ASSERT_TRUE(reading.loss);
    EXPECT_NE(
        reading.loss->find("answered transaction 1 with transaction 7, which was never asked"),
        std::string::npos)
        << *reading.loss;

    ASSERT_TRUE(server.Send(
        {0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78}));
    const Reading after = ReadFor(stream, 1, 300);
    EXPECT_TRUE(after.bytes.empty());
    EXPECT_FALSE(after.loss) << "told once";
}

// A server that closes or resets the connection: the read that finds it says which, once;
// in the middle of a gateway's reply it says how much of the reply came.
TEST_F(NetworkStreamTest, AConnectionClosedOrResetIsToldOnce) {
    struct Case {
        const char* scheme;
        bool reset;
        comm::Frame sentFirst;
        std::string loss;
    };
    const Case cases[] = {
        {"tcp", false, {}, "closed by the server"},
        {"tcp", true, {}, "reset by the server"},
        {"mbtcp",
         false,
         {0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01, 0x03},
         "closed by the server in the middle of a reply (8 bytes of it came)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loss);
        Connect(c.scheme);
        std::string why;
        ASSERT_TRUE(stream.Write(kDeviceCheck, why)) << why;
        // A request left unread makes the close a reset on every system, besides the linger.
        if (!c.reset) {
            (void)server.Receive(12, 300);
        }
        if (!c.sentFirst.empty()) {
            ASSERT_TRUE(server.Send(c.sentFirst));
            // The bytes come before the close, so that the close finds them read.
            EXPECT_FALSE(ReadFor(stream, 1, 300).loss);
        }
        if (c.reset) {
            server.Reset();
        } else {
            server.Close();
        }
        const Reading reading = ReadFor(stream, 1);
        if (c.reset && test::RunsUnderWine() && reading.loss == "closed by the server") {
            // Wine tells a reset so at times, by when its read meets it.
        } else {
            EXPECT_EQ(reading.loss, c.loss);
        }
        EXPECT_TRUE(reading.bytes.empty());
        EXPECT_FALSE(ReadFor(stream, 1, 100).loss) << "told once";
        stream.Close();
    }
}

// Input dropped before a request: what came is gone, and a close met while dropping it is
// still told by the next read.
TEST_F(NetworkStreamTest, DiscardedInputIsGoneAndALossMetThereIsStillTold) {
    Connect("tcp");
    ASSERT_TRUE(server.Send(kReply));
    server.Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stream.DiscardInput();
    const Reading reading = ReadFor(stream, 1);
    EXPECT_TRUE(reading.bytes.empty());
    EXPECT_EQ(reading.loss, "closed by the server");
}

// A server that takes no more bytes holds a write only for a bounded time.
TEST_F(NetworkStreamTest, AWriteThatFindsNoRoomEndsInBoundedTime) {
    Connect("tcp");
    const comm::Frame flood(64U << 20U, 0x55);
    std::string why;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(stream.Write(flood, why));
    EXPECT_EQ(why, "the connection took no more bytes");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

// The ways a connect fails are told apart before anything is sent.
TEST(NetworkStreamOpen, EachFailureOfTheConnectIsToldApart) {
    LoopbackServer closed;
    ASSERT_TRUE(closed.IsListening());
    closed.StopListening();
    struct Case {
        std::string url;
        comm::OpenError error;
    };
    const Case cases[] = {
        {closed.Url("tcp"), comm::OpenError::kConnectionRefused},
        {closed.Url("mbtcp"), comm::OpenError::kConnectionRefused},
        {"tcp://no-such-host.invalid:502", comm::OpenError::kHostNotFound},
        {"tcp://127.0.0.1", comm::OpenError::kBadLinkUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        NetworkStream stream;
        const comm::OpenFailure failure = stream.Open(c.url);
        EXPECT_EQ(failure.error, c.error) << comm::DescribeOpenFailure(failure);
        EXPECT_EQ(failure.device, c.url);
        EXPECT_FALSE(stream.IsOpen());
        std::string why;
        EXPECT_FALSE(stream.Write(kDeviceCheck, why));
        EXPECT_EQ(why, "not connected");
    }
}

}  // namespace
}  // namespace mzr::platform
