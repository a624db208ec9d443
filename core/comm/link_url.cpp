/*
 * Recognises the text of a network link, takes it apart and writes it back. SchemeOf picks the
 * stream kind from the prefix; ParseLinkUrl then consumes the rest from left to right, first the
 * host, then the colon and the port, and the first part that does not fit sets the error and ends
 * the parse. LinkUrlText does the reverse.
 */
#include "comm/link_url.h"

#include <array>

namespace mzr::comm {
namespace {

struct Scheme {
    std::string_view prefix;
    StreamKind kind;
};
// The prefixes must be in lower case, since StartsWithNoCase lowers only the text it is given.
// Neither is the start of the other, so their order does not matter.
constexpr std::array<Scheme, 2> kSchemes = {{
    {"tcp://", StreamKind::kRtuOverTcp},
    {"mbtcp://", StreamKind::kModbusTcp},
}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        // Only ASCII capitals are lowered, by their distance of 32 ('A' is 65, 'a' is 97), so the
        // result does not depend on the locale.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

const Scheme* SchemeOf(std::string_view text) {
    for (const Scheme& scheme : kSchemes) {
        if (StartsWithNoCase(text, scheme.prefix)) {
            return &scheme;
        }
    }
    return nullptr;
}

// A host name or address as getaddrinfo takes it: letters, digits, '-', '.', '_' (and ':'
// inside brackets). Anything else (blanks, '/', '@', control characters) is no host.
bool IsHostText(std::string_view host, bool bracketed) {
    // An empty host would pass this loop, so the caller has to reject it beforehand.
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!plain && !(bracketed && c == ':')) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsLinkUrl(std::string_view text) {
    return SchemeOf(text) != nullptr;
}

std::optional<LinkUrl> ParseLinkUrl(std::string_view text, std::string& error, bool anyPort) {
    const Scheme* scheme = SchemeOf(text);
    if (scheme == nullptr) {
        error = "a network link is tcp://HOST:PORT or mbtcp://HOST:PORT";
        return std::nullopt;
    }
    std::string_view rest = text.substr(scheme->prefix.size());
    LinkUrl url;
    url.kind = scheme->kind;
    std::string_view host;
    bool bracketed = false;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            error = "the IPv6 address has no closing ']'";
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        // What stays in rest starts right after the bracket: "[::1]:5020" gives the host "::1" and
        // the rest ":5020".
        rest = rest.substr(close + 1);
        bracketed = true;
    } else {
        // The first colon ends an unbracketed host, so an IPv6 address without brackets is
        // refused: "::1" has an empty host, and "fe80::1" leaves ":1" as its port.
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon);
    }
    if (host.empty()) {
        error = "the host is missing";
        return std::nullopt;
    }
    if (!IsHostText(host, bracketed)) {
        error = "'" + std::string(host) + "' is not a host name or address";
        return std::nullopt;
    }
    // Catches no port at all, a lone colon, and other text straight after a closing bracket.
    if (rest.empty() || rest.front() != ':' || rest.size() == 1) {
        error = "the port is missing (HOST:PORT)";
        return std::nullopt;
    }
    const std::string_view digits = rest.substr(1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
        error = "the port must be a number in 1..65535, not '" + std::string(digits) + "'";
        return std::nullopt;
    }
    unsigned long port = 0;
    for (const char c : digits) {
        port = port * 10 + static_cast<unsigned long>(c - '0');
        // Stopping at the first value over 65535 keeps a long run of digits from overflowing:
        // "99999999" stops at 99999, which the range check below then refuses.
        if (port > 65535) {
            break;
        }
    }
    if ((port < 1 && !anyPort) || port > 65535) {
        error = "the port must be a number in 1..65535, not '" + std::string(digits) + "'";
        return std::nullopt;
    }
    url.host = std::string(host);
    url.port = static_cast<std::uint16_t>(port);
    return url;
}

std::string LinkUrlText(const LinkUrl& url) {
    const std::string scheme = url.kind == StreamKind::kModbusTcp ? "mbtcp://" : "tcp://";
    // A colon in the host can only mean an IPv6 address, which needs its brackets back or
    // ParseLinkUrl would cut it at the first colon.
    const bool ipv6 = url.host.find(':') != std::string::npos;
    return scheme + (ipv6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

}  // namespace mzr::comm
