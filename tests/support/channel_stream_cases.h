#pragma once

// A channel opened on a device server's TCP stream (tcp://), whichever loop its reader runs in:
// the test plays the server on a loopback port. Instantiated over the same drivers as
// ChannelSuite (see channel_suite.h).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comm/frame.h"
#include "comm/open_error.h"
#include "support/channel_frames.h"

namespace mzr::test {

template <typename Driver>
class ChannelStreamSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listenFd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(::listen(listenFd, 1), 0);
        ASSERT_EQ(::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &size), 0);
        url = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

        d.channel.SetTrace(&d.trace, nullptr);
        d.channel.SetReceiver(&d.receiver);
        d.channel.SetDevicePath(url);
        // The connect is taken by the listen queue; the server accepts it afterwards.
        ASSERT_TRUE(d.channel.Open()) << comm::DescribeOpenFailure(d.channel.LastOpenError());
        pollfd watched{listenFd, POLLIN, 0};
        ASSERT_EQ(::poll(&watched, 1, 5000), 1);
        serverFd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(serverFd, 0);
    }
    void TearDown() override {
        d.channel.Close();
        CloseServer();
        if (listenFd >= 0) {
            ::close(listenFd);
        }
    }

    void CloseServer() {
        if (serverFd >= 0) {
            ::close(serverFd);
            serverFd = -1;
        }
    }
    void ServerWrites(const comm::Frame& bytes) {
        ASSERT_EQ(::write(serverFd, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Up to `count` bytes the master sent, each wait bounded; the test's own loop is not run.
    comm::Frame ServerReads(std::size_t count) {
        comm::Frame bytes;
        while (bytes.size() < count) {
            pollfd watched{serverFd, POLLIN, 0};
            if (::poll(&watched, 1, 2000) != 1) {
                break;
            }
            std::uint8_t buffer[64];
            const ssize_t got =
                ::read(serverFd, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (got <= 0) {
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }

    int listenFd = -1;
    int serverFd = -1;
    std::string url;
    Driver d;
};

TYPED_TEST_SUITE_P(ChannelStreamSuite);

// The device server keeps the line's silence: a request right after a reply goes on the stream
// as the write is made, not after 3.5 characters waited in the loop. The server's reply comes
// back as a frame, cut and checked as on a line.
TYPED_TEST_P(ChannelStreamSuite, ARequestGoesAtOnceAndTheReplyIsDelivered) {
    auto& channel = this->d.channel;
    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), kDeviceCheck.size());
    EXPECT_EQ(this->ServerReads(kDeviceCheck.size()), kDeviceCheck);
    this->ServerWrites(kReply);
    ASSERT_TRUE(this->d.RunUntil([&] { return this->d.receiver.frames.size() == 1; }));
    EXPECT_EQ(this->d.receiver.frames[0], kReply);

    EXPECT_EQ(channel.ReadHoldingRegisters(1, 0, 20), kDeviceCheck.size());
    EXPECT_EQ(this->ServerReads(kDeviceCheck.size()), kDeviceCheck)
        << "on the stream without the loop run";
}

TYPED_TEST_P(ChannelStreamSuite, AServerThatHangsUpIsAConnectionLostAndToldOnce) {
    auto& receiver = this->d.receiver;
    this->CloseServer();
    ASSERT_TRUE(this->d.RunUntil([&] { return !receiver.lostReasons.empty(); }));
    EXPECT_FALSE(this->d.channel.IsOpen());
    EXPECT_EQ(receiver.lostReasons[0],
              "The connection to " + this->url + " was lost (closed by the server).");
    this->d.RunFor(std::chrono::milliseconds(150));
    EXPECT_EQ(receiver.lostReasons.size(), 1U) << "told once";
}

REGISTER_TYPED_TEST_SUITE_P(ChannelStreamSuite, ARequestGoesAtOnceAndTheReplyIsDelivered,
                            AServerThatHangsUpIsAConnectionLostAndToldOnce);

}  // namespace mzr::test
