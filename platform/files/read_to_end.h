#pragma once

// The read loop of the whole-file read, the same on every system: only the call that reads one
// piece is the system's own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/file_messages.h"

namespace mzr::platform {

// Reads `path` to its end through `readSome(into, room)`, which returns how many bytes it put
// at `into` (0 at the end) or nullopt when the read failed, having said why in `error`. A file
// whose `expectedSize` (the system's word for its size) is over `maxBytes` is refused unread;
// otherwise room for that size is made first, a file that grows meanwhile is still held to
// `maxBytes`, and one that shrinks gives what it holds.
template <typename ReadSome>
bool ReadToEnd(const std::string& path, std::int64_t expectedSize, std::int64_t maxBytes,
               ReadSome readSome, std::vector<std::uint8_t>& bytes, std::string& error) {
    constexpr std::size_t kGrowth = 4096;
    if (expectedSize > maxBytes) {
        error = TooLarge(path, expectedSize, maxBytes);
        return false;
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(expectedSize));
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (static_cast<std::int64_t>(filled) > maxBytes) {
                error = TooLarge(path, static_cast<std::int64_t>(filled), maxBytes);
                return false;
            }
            content.resize(filled + kGrowth);
        }
        const std::optional<std::size_t> n =
            readSome(content.data() + filled, content.size() - filled);
        if (!n) {
            return false;
        }
        if (*n == 0) {
            break;
        }
        filled += *n;
    }
    if (static_cast<std::int64_t>(filled) > maxBytes) {
        error = TooLarge(path, static_cast<std::int64_t>(filled), maxBytes);
        return false;
    }
    content.resize(filled);
    bytes = std::move(content);
    return true;
}

}  // namespace mzr::platform
