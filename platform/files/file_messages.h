#pragma once

// The words of the file layer's refusals, one text on every system.

#include <cstdint>
#include <string>

namespace mzr::platform {

// "cannot read /dev/zero: it is a character device, not a regular file"
inline std::string NotARegularFile(const char* operation, const std::string& path,
                                   const char* kind) {
    return std::string(operation) + path + ": it is " + kind + ", not a regular file";
}

// "big.mzr is 101 bytes, larger than any settings file (at most 100)"
inline std::string TooLarge(const std::string& path, std::int64_t size, std::int64_t maxBytes) {
    return path + " is " + std::to_string(size) +
           " bytes, larger than any settings file (at most " + std::to_string(maxBytes) + ")";
}

}  // namespace mzr::platform
