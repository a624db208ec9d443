#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace mzr::platform {

// The message the window shows when a document cannot be saved; the detail goes below it.
inline constexpr const char* kSaveFailedText = "Failed to save document.";

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed and
// then renamed over the old file (QSaveFile), so a reader sees either the old file or the
// whole new one. On any failure the old file is left as it was and `error` says why:
// "cannot write /x/y.mzr: No such file or directory". True when the file was replaced.
bool SaveFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error);

// A settings file is a few hundred bytes; anything past this is not one and is not read.
inline constexpr qint64 kMaxReadBytes = 16 * 1024 * 1024;

// The whole file at `path`, read only when it is no larger than `maxBytes`. False, with the
// reason in `error`, when it cannot be opened or read or is too large.
bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     qint64 maxBytes = kMaxReadBytes);

}  // namespace mzr::platform
