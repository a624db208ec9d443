// The link commands over real TCP sockets on 127.0.0.1: the virtual relay behind its listener
// (raw RTU and Modbus TCP), and small servers that fail the ways device servers and gateways
// fail (nothing listening, a reset or a stall in the middle of a reply, a reply under another
// transaction id). Every failure ends with its message and exit code, never as a success.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm/link_url.h"
#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/settings_record.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/net_listener.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;
using test::A01Profile;
using Bytes = std::vector<std::uint8_t>;

comm::LinkUrl Loopback(comm::StreamKind kind) {
    return {kind, "127.0.0.1", 0};
}

// A server on a free loopback port that serves one connection with `serve` on its own thread,
// then closes it. Every wait is bounded, so a test that goes wrong still ends.
class OneShotServer {
  public:
    explicit OneShotServer(std::function<void(int)> serve) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(listenFd_, 1), 0);
        EXPECT_EQ(::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size), 0);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, serve = std::move(serve)] {
            pollfd watched{listenFd_, POLLIN, 0};
            if (::poll(&watched, 1, 5000) != 1) {
                return;
            }
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd >= 0) {
                serve(fd);
                ::close(fd);
            }
        });
    }
    ~OneShotServer() {
        thread_.join();
        ::close(listenFd_);
    }
    OneShotServer(const OneShotServer&) = delete;
    OneShotServer& operator=(const OneShotServer&) = delete;

    std::string Url(const char* scheme) const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }

  private:
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// What the master sent first, read within a bounded time.
Bytes ReadRequest(int fd) {
    Bytes bytes(512);
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 5000) != 1) {
        return {};
    }
    const ssize_t got = ::recv(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

void Send(int fd, const Bytes& bytes) {
    (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// Ends the connection with a reset (RST), not an orderly close.
void Reset(int fd) {
    const linger abort{1, 0};
    (void)::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// Waits until the master has closed its end (or 6 s), holding whatever was sent unanswered.
void HoldUntilClosed(int fd) {
    Bytes sink(512);
    for (int turn = 0; turn < 60; ++turn) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 100) == 1 && ::recv(fd, sink.data(), sink.size(), 0) <= 0) {
            return;
        }
    }
}

// The first 20 bytes of the device check's 45-byte reply from slave 1: the frame cut short.
const Bytes kHalfReply = {0x01, 0x03, 0x28, 0x00, 0x00, 0x00, 0x4D, 0x00, 0x5A, 0x00,
                          0x52, 0x00, 0x2D, 0x00, 0x41, 0x00, 0x30, 0x00, 0x31, 0x00};

// The same cut short inside a Modbus TCP reply of transaction `id`.
Bytes HalfAdu(std::uint8_t idLow) {
    Bytes adu(6 + kHalfReply.size());
    adu[1] = idLow;
    adu[5] = 0x2B;
    std::copy(kHalfReply.begin(), kHalfReply.end(), adu.begin() + 6);
    return adu;
}

class NetworkLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
    }

    std::string Listen(comm::StreamKind kind, const std::string& devicePath) {
        listener_ = std::make_unique<sim::NetListener>(Loopback(kind), devicePath);
        EXPECT_TRUE(listener_->Start()) << listener_->Error();
        return comm::LinkUrlText(listener_->Url());
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
    std::unique_ptr<sim::NetListener> listener_;
};

// Download, verify and upload through both kinds of server, against a strict relay: the
// listener keeps the line's silence as a device server does, the master sends at once.
TEST_F(NetworkLinkTest, DownloadVerifyAndUploadOverBothKindsOfServer) {
    for (const auto kind : {comm::StreamKind::kRtuOverTcp, comm::StreamKind::kModbusTcp}) {
        sim::PtyRelay relay(A01Profile());
        ASSERT_TRUE(relay.Start()) << relay.Error();
        const std::string url = Listen(kind, relay.DevicePath());
        SCOPED_TRACE(url);

        pages::SettingsRecord record = pages::SettingsRecord::Initial(models::MzrA01Description());
        record.Set(*models::MzrA01Description().FindField("tocrPickup"), 7.3);
        const auto bytes = doc::WriteSettingsFile(models::MzrA01Description(), record, "");
        QFile file(dir_.filePath("in.mzr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();

        const Result download =
            RunMzr({"download", Path("in.mzr"), "--port", url, "--yes", "--verify"});
        EXPECT_EQ(download.code, kExitOk) << download.err;
        EXPECT_EQ(relay.DownloadBlock().at(1), 73);

        const Result upload =
            RunMzr({"upload", "MZR-A01", "-o", Path("out.mzr"), "--force", "--port", url});
        EXPECT_EQ(upload.code, kExitOk) << upload.err;
        listener_->Stop();
    }
}

// One gateway for a line of three relays: the unit id picks the relay; the trace shows the
// MBAP header of each request and reply, and the CRC is the master's own.
TEST_F(NetworkLinkTest, AGatewayReachesEachRelayOfItsLineByUnitId) {
    sim::PtyRelay first(A01Profile(1)), second(A01Profile(2)), third(A01Profile(3));
    ASSERT_TRUE(first.Start() && second.Start() && third.Start());
    sim::SharedLine line;
    ASSERT_TRUE(line.Start({&first, &second, &third})) << line.Error();
    const std::string url = Listen(comm::StreamKind::kModbusTcp, line.DevicePath());

    const Result identify = RunMzr({"--trace", "identify", "--port", url, "--address", "2"});
    EXPECT_EQ(identify.code, kExitOk) << identify.err;
    EXPECT_TRUE(Contains(identify.out, "MZR-A01 firmware 2.10")) << identify.out;
    EXPECT_TRUE(
        Contains(identify.err, "stream TX MBAP 00 01 00 00 00 06 02 (transaction 1, unit 2"))
        << identify.err;
    EXPECT_TRUE(Contains(identify.err, "stream RX MBAP 00 01 00 00 00 2B 02 (transaction 1"))
        << identify.err;

    const Result missing = RunMzr({"identify", "--port", url, "--address", "4"});
    EXPECT_EQ(missing.code, kExitNoReply) << "a silent unit is a silent relay: " << missing.err;
}

// The listener serves one master at a time: a second one waits its turn, unanswered, and is
// served once the first has gone.
TEST_F(NetworkLinkTest, ASecondMasterWaitsUntilTheFirstHasGone) {
    sim::PtyRelay relay(A01Profile());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    Listen(comm::StreamKind::kRtuOverTcp, relay.DevicePath());
    const auto connect = [this] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(listener_->Url().port);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // The device check's reply, 45 bytes, read within a bounded time; fewer when none came.
    const auto checkReply = [](int fd, int turns) {
        Send(fd, {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5});
        Bytes reply(64);
        std::size_t got = 0;
        for (int turn = 0; turn < turns && got < 45; ++turn) {
            pollfd watched{fd, POLLIN, 0};
            if (::poll(&watched, 1, 100) == 1) {
                const ssize_t part = ::recv(fd, reply.data() + got, reply.size() - got, 0);
                got += part > 0 ? static_cast<std::size_t>(part) : 0;
            }
        }
        return got;
    };
    const int firstMaster = connect();
    EXPECT_EQ(checkReply(firstMaster, 20), 45U);
    const int secondMaster = connect();
    EXPECT_EQ(checkReply(secondMaster, 5), 0U) << "no answer while the first is connected";
    ::close(firstMaster);
    // The request it sent while waiting is read now, and answered.
    Bytes reply(64);
    std::size_t got = 0;
    for (int turn = 0; turn < 20 && got < 45; ++turn) {
        pollfd watched{secondMaster, POLLIN, 0};
        if (::poll(&watched, 1, 100) == 1) {
            const ssize_t part = ::recv(secondMaster, reply.data() + got, reply.size() - got, 0);
            got += part > 0 ? static_cast<std::size_t>(part) : 0;
        }
    }
    EXPECT_EQ(got, 45U);
    ::close(secondMaster);
}

TEST_F(NetworkLinkTest, NetworkFailuresEndWithTheirOwnMessageAndCode) {
    struct Case {
        const char* what;
        const char* scheme;
        std::function<void(int)> serve;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"a reset in the middle of an RTU reply", "tcp",
         [](int fd) {
             (void)ReadRequest(fd);
             Send(fd, kHalfReply);
             Reset(fd);
         },
         kExitNetwork, "The connection to tcp://127.0.0.1:"},
        {"a reset in the middle of a Modbus TCP reply", "mbtcp",
         [](int fd) {
             (void)ReadRequest(fd);
             Send(fd, HalfAdu(0x01));
             Reset(fd);
         },
         kExitNetwork, "in the middle of a reply"},
        {"a server that closes after half a reply", "mbtcp",
         [](int fd) {
             (void)ReadRequest(fd);
             Send(fd, HalfAdu(0x01));
         },
         kExitNetwork, "closed by the server in the middle of a reply"},
        {"a gateway that answers with a transaction id never sent", "mbtcp",
         [](int fd) {
             const Bytes request = ReadRequest(fd);
             Bytes reply = HalfAdu(0x07);
             reply.resize(6 + 0x2B, 0x00);  // a whole reply, under transaction 7
             Send(fd, reply);
             HoldUntilClosed(fd);
         },
         kExitNetwork, "answered transaction 1 with transaction 7, which was never asked"},
        // A stall leaves the connection up: the device check's re-sends run out, and half a
        // frame is never taken for a reply.
        {"an RTU server that stalls mid-frame", "tcp",
         [](int fd) {
             (void)ReadRequest(fd);
             Send(fd, kHalfReply);
             HoldUntilClosed(fd);
         },
         kExitNoReply, "Communication failure"},
        {"a gateway that stalls mid-reply", "mbtcp",
         [](int fd) {
             (void)ReadRequest(fd);
             Send(fd, HalfAdu(0x01));
             HoldUntilClosed(fd);
         },
         kExitNoReply, "Communication failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneShotServer server(c.serve);
        const Result identify = RunMzr({"identify", "--port", server.Url(c.scheme)});
        EXPECT_EQ(identify.code, c.code) << identify.err;
        EXPECT_TRUE(Contains(identify.err, c.says)) << identify.err;
        EXPECT_FALSE(Contains(identify.out, "MZR-A01")) << identify.out;
    }
}

// The device check's reply of an MZR-A01 with firmware 1.00, as Modbus TCP carries it for
// transaction `idLow`: the 42 bytes of the PDU after the header, no CRC.
Bytes CheckReplyAdu(std::uint8_t idLow) {
    Bytes adu = {0x00, idLow, 0x00, 0x00, 0x00, 0x2B, 0x01, 0x03, 0x28};
    const Bytes registers = {0x00, 0x00, 0x00, 0x4D, 0x00, 0x5A, 0x00, 0x52, 0x00, 0x2D,
                             0x00, 0x41, 0x00, 0x30, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0x00, 0x2E, 0x00, 0x30,
                             0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    adu.insert(adu.end(), registers.begin(), registers.end());
    return adu;
}

// A gateway slow with the first request answers it only after the re-send: that late reply is
// dropped and traced, and the re-send's own reply is the one taken.
TEST_F(NetworkLinkTest, AGatewaysLateReplyToAnEarlierRequestIsDroppedNotTaken) {
    OneShotServer server([](int fd) {
        (void)ReadRequest(fd);  // transaction 1, left unanswered until the re-send
        (void)ReadRequest(fd);  // transaction 2
        Bytes both = CheckReplyAdu(0x01);
        const Bytes second = CheckReplyAdu(0x02);
        both.insert(both.end(), second.begin(), second.end());
        Send(fd, both);
        HoldUntilClosed(fd);
    });
    const Result identify = RunMzr({"--trace", "identify", "--port", server.Url("mbtcp")});
    EXPECT_EQ(identify.code, kExitOk) << identify.err;
    EXPECT_EQ(identify.out, "MZR-A01 firmware 1.00\n");
    EXPECT_TRUE(Contains(identify.err,
                         "dropped, a reply to transaction 1 while transaction 2 awaits its reply"))
        << identify.err;
}

// A serial-to-Ethernet server in RTU mode given as a Modbus TCP gateway: its RTU reply is no
// MBAP header, and the link ends saying so.
TEST_F(NetworkLinkTest, AnRtuServerGivenAsAGatewayEndsTheLinkSayingWhy) {
    OneShotServer server([](int fd) {
        (void)ReadRequest(fd);
        Send(fd, kHalfReply);
        HoldUntilClosed(fd);
    });
    const Result identify = RunMzr({"identify", "--port", server.Url("mbtcp")});
    EXPECT_EQ(identify.code, kExitNetwork) << identify.err;
    EXPECT_TRUE(Contains(identify.err, "the gateway sent not a Modbus TCP header")) << identify.err;
}

TEST_F(NetworkLinkTest, AConnectionRefusedOrAnUnparsedLinkIsToldBeforeAnythingIsSent) {
    // A port just freed: nothing listens there.
    std::string url;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
        url = "mbtcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        ::close(fd);
    }
    const Result refused = RunMzr({"identify", "--port", url});
    EXPECT_EQ(refused.code, kExitNetwork) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "the connection was refused")) << refused.err;

    const Result unparsed = RunMzr({"identify", "--port", "tcp://127.0.0.1"});
    EXPECT_EQ(unparsed.code, kExitUsage) << unparsed.err;
    EXPECT_TRUE(Contains(unparsed.err, "the port is missing")) << unparsed.err;
}

}  // namespace
}  // namespace mzr::cli
