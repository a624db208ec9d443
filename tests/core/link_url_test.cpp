/*
 * Checks the text form of a network link in both directions: a URL is parsed into stream kind,
 * host and port, then written back in one normal form. Refused texts must give no result and an
 * error naming the reason. IsLinkUrl is the looser test, which tells link texts from serial device
 * names and file paths by how they begin.
 */
#include "comm/link_url.h"

#include <gtest/gtest.h>

#include <string>

namespace mzr::comm {
namespace {

TEST(LinkUrl, ParsesBothSchemesAndHostForms) {
    struct Case {
        const char* text;
        StreamKind kind;
        const char* host;
        std::uint16_t port;
        // The normal form, which may differ from the input: "TCP" becomes lower case, port 00502
        // becomes 502, and the brackets missing from host ::1 return around it.
        const char* back;
    };
    const Case cases[] = {
        {"tcp://127.0.0.1:5020", StreamKind::kRtuOverTcp, "127.0.0.1", 5020,
         "tcp://127.0.0.1:5020"},
        {"mbtcp://gw-3.substation.example:502", StreamKind::kModbusTcp, "gw-3.substation.example",
         502, "mbtcp://gw-3.substation.example:502"},
        {"TCP://localhost:1", StreamKind::kRtuOverTcp, "localhost", 1, "tcp://localhost:1"},
        {"mbtcp://[::1]:65535", StreamKind::kModbusTcp, "::1", 65535, "mbtcp://[::1]:65535"},
        {"tcp://host:00502", StreamKind::kRtuOverTcp, "host", 502, "tcp://host:502"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto url = ParseLinkUrl(c.text, error);
        // Stops the test here, since the lines below dereference url.
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_TRUE(IsLinkUrl(c.text));
        EXPECT_EQ(url->kind, c.kind) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(LinkUrlText(*url), c.back) << c.text;
    }
}

TEST(LinkUrl, RefusesWhatIsNoLink) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The twenty-digit port exceeds even 64 bits, so it must fail as out of range, not wrap to a
    // valid number.
    const Case cases[] = {
        {"tcp://", "host is missing"},
        {"tcp://:502", "host is missing"},
        {"tcp://host", "port is missing"},
        {"tcp://host:", "port is missing"},
        {"tcp://host:0", "1..65535"},
        {"tcp://host:65536", "1..65535"},
        {"tcp://host:99999999999999999999", "1..65535"},
        {"tcp://host:-1", "1..65535"},
        {"tcp://host:502/path", "1..65535"},
        {"mbtcp://host:502x", "1..65535"},
        {"tcp://[::1:502", "closing"},
        {"tcp://[::1]", "port is missing"},
        {"tcp://a b:502", "not a host"},
        {"tcp://user@host:502", "not a host"},
        {"tcp://ho\x1bst:502", "not a host"},
        {"udp://host:502", "tcp://HOST:PORT"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseLinkUrl(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

TEST(LinkUrl, AListenerMayAskForAnyPort) {
    std::string error;
    // The third argument admits port 0, which the table above refuses without it; 65536 stays
    // refused either way.
    const auto url = ParseLinkUrl("mbtcp://127.0.0.1:0", error, true);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->port, 0);
    EXPECT_FALSE(ParseLinkUrl("mbtcp://127.0.0.1:65536", error, true));
}

TEST(LinkUrl, DevicePathsAndPortNamesAreNoLinks) {
    for (const char* text : {"/dev/ttyUSB0", "COM3", "tcp", "tcp:/host:502", "./tcp://x:1", ""}) {
        EXPECT_FALSE(IsLinkUrl(text)) << text;
    }
}

}  // namespace
}  // namespace mzr::comm
