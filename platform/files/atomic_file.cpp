/*
 * Lets Qt callers use the byte-string file functions by converting the path on the way in and the
 * reason on the way out.
 */
#include "files/atomic_file.h"

#include "files/file_name.h"

namespace mzr::platform {

bool SaveFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error) {
    std::string reason;
    if (!SaveFileAtomically(FileNameToBytes(path), bytes, reason)) {
        // The reason can contain the path's bytes, so it is converted the way a file name is.
        error = FileNameFromBytes(reason);
        return false;
    }
    return true;
}

bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     std::int64_t maxBytes) {
    std::string reason;
    if (!ReadFileLimited(FileNameToBytes(path), bytes, reason, maxBytes)) {
        error = FileNameFromBytes(reason);
        return false;
    }
    return true;
}

}  // namespace mzr::platform
