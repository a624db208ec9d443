#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "files/whole_file.h"

namespace mzr::platform {

// SaveFileAtomically and ReadFileLimited for a name from Qt, converted with FileNameToBytes;
// the reason comes back converted with FileNameFromBytes.
bool SaveFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error);
bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     std::int64_t maxBytes = kMaxReadBytes);

}  // namespace mzr::platform
