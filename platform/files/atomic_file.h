#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace mzr::platform {

// The message the window shows when a document cannot be saved; the detail goes below it.
inline constexpr const char* kSaveFailedText = "Failed to save document.";

// The steps of a save, in their order, each of which the system may refuse.
enum class SaveStep {
    kCreateTemporary,  // a new file beside the target
    kWrite,            // the bytes into it
    kSyncFile,         // fsync: the bytes on the disk, not only in the cache
    kClose,            // close: where a file system that defers its writes (NFS) reports them
    kRename,           // the temporary file over the target
    kSyncFolder,       // fsync of the folder, so the rename itself survives a power loss
};

// For tests: called before each step; a non-zero errno fails that step as the system would.
using SaveFault = std::function<int(SaveStep)>;

// Writes `bytes` to `path` (the system's bytes of the name) through a temporary file in the
// target's folder that is written, synced and closed, each step checked, and only then renamed
// over the old file, so a reader sees either the old file or the whole new one. A full disk,
// a quota or an I/O error at any step leaves the old file as it was and removes the temporary
// file; `error` then says why: "cannot write /x/y.mzr: No space left on device".
//
// Only a regular file is replaced (or a new name made): a device, FIFO, socket or folder at
// `path` is refused before anything is written, so that "-o /dev/null" cannot put a regular
// file in place of the device. A symbolic link is followed and its target replaced in the
// target's own folder, so the link stays a link. The replaced file keeps its permission mode
// (and its owner where the process may set it); a new file gets the mode the umask gives.
bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        std::string& error, const SaveFault& fault = {});
// The same for a name from Qt, converted with FileNameToBytes.
bool SaveFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error);

// A settings file is a few hundred bytes; anything past this is not one and is not read.
inline constexpr qint64 kMaxReadBytes = 16 * 1024 * 1024;

// The whole file at `path`, read only when it is a regular file no larger than `maxBytes`.
// The file is opened without blocking, so a FIFO (which would wait for a writer for ever) or
// a device is refused at once. False, with the reason in `error`, when it cannot be opened or
// read, is not a regular file or is too large.
bool ReadFileLimited(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     qint64 maxBytes = kMaxReadBytes);
bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     qint64 maxBytes = kMaxReadBytes);

}  // namespace mzr::platform
