#pragma once

// POSIX only: a write that hands the system every byte.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

namespace mzr::platform {

// Writes all of `bytes` to `fd`, again after a signal or a short write. 0 when all went out,
// else the errno of the write that failed (ENOSPC for one that took nothing: a full disk).
inline int WriteEveryByte(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? ENOSPC : errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace mzr::platform
