#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mzr::comm {

// What carries the frames besides a serial port: a device server's TCP port.
enum class StreamKind : std::uint8_t {
    // tcp://HOST:PORT: the RTU frames as they are, CRC included, on a raw TCP stream, as a
    // serial-to-Ethernet server in RTU mode passes them to and from its line.
    kRtuOverTcp,
    // mbtcp://HOST:PORT: a Modbus TCP gateway; each request goes in an MBAP header whose
    // transaction id the reply must carry, its unit id the slave address.
    kModbusTcp,
};

struct LinkUrl {
    StreamKind kind = StreamKind::kRtuOverTcp;
    // A name, an IPv4 address or an IPv6 address (without its brackets).
    std::string host;
    std::uint16_t port = 0;
};

// True for text that asks for a network link ("tcp://", "mbtcp://", the scheme in any case):
// such text is never a device path, and one that does not parse is refused, not opened.
bool IsLinkUrl(std::string_view text);

// tcp://HOST:PORT or mbtcp://HOST:PORT, an IPv6 host in brackets (tcp://[::1]:5020); the port
// 1..65535 in decimal digits (0 too when `anyPort`: a listener then takes a free port). Nothing
// may follow the port. Empty, with `error` saying what is wrong, for anything else.
std::optional<LinkUrl> ParseLinkUrl(std::string_view text, std::string& error,
                                    bool anyPort = false);

// The URL as ParseLinkUrl takes it back: "mbtcp://[::1]:502".
std::string LinkUrlText(const LinkUrl& url);

}  // namespace mzr::comm
