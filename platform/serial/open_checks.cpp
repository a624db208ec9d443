/*
 * Builds the records that describe a failed open and, except on Windows, inspects a device path
 * beforehand. CheckDevicePath resolves the links first and then examines the file they lead to. It
 * returns the first obstacle found, or nothing when the open may be tried.
 */
#include "serial/open_checks.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#endif

namespace mzr::platform {

using comm::OpenError;
using comm::OpenFailure;

OpenFailure OpenFailureOf(OpenError error, const std::string& devicePath,
                          std::string systemMessage) {
    OpenFailure failure;
    failure.error = error;
    failure.device = devicePath;
    failure.systemMessage = std::move(systemMessage);
    return failure;
}

comm::PortConfig PortConfigOf(const LineSettings& line) {
    // The port number keeps its default, since LineSettings holds none.
    comm::PortConfig config;
    config.baudRate = static_cast<std::int32_t>(line.baudRate);
    config.parity = line.parity;
    config.dataBits = line.byteSize;
    config.stopBits = line.stopBits;
    return config;
}

#ifndef _WIN32
std::optional<OpenFailure> CheckDevicePath(const std::string& devicePath, std::string& canonical) {
    char resolved[PATH_MAX];
    if (::realpath(devicePath.c_str(), resolved) == nullptr) {
        // Saved at once, because later library calls may change errno. A missing file and a path
        // component that is not a directory both count as not found.
        const int error = errno;
        const OpenError reason = error == EACCES ? OpenError::kPermissionDenied
                                 : error == ENOENT || error == ENOTDIR ? OpenError::kNotFound
                                                                       : OpenError::kOther;
        return OpenFailureOf(reason, devicePath, std::strerror(error));
    }
    canonical = resolved;
    struct stat info {};
    if (::stat(resolved, &info) != 0) {
        return OpenFailureOf(OpenError::kNotFound, devicePath, std::strerror(errno));
    }
    if (!S_ISCHR(info.st_mode)) {
        return OpenFailureOf(OpenError::kNotASerialDevice, devicePath, {});
    }
    // Only EACCES is decided here; any other failure of access() is left for the open itself to
    // report.
    if (::access(resolved, R_OK | W_OK) != 0 && errno == EACCES) {
        return OpenFailureOf(OpenError::kPermissionDenied, devicePath, std::strerror(EACCES));
    }
    return std::nullopt;
}
#endif

}  // namespace mzr::platform
