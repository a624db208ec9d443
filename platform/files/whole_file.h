#pragma once

// A file read whole or replaced whole, by the system's own calls and without Qt, so that the
// Windows cross build runs the same tests as Linux. A name is the system's bytes of it: any
// bytes on POSIX, UTF-8 on Windows, where it is turned into the UTF-16 name that the system's
// wide calls take.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace mzr::platform {

// The steps of a save, in their order, each of which the system may refuse.
enum class SaveStep {
    kCreateTemporary,  // a new file beside the target
    kWrite,            // the bytes into it
    kSyncFile,         // fsync (FlushFileBuffers): the bytes on the disk, not only in the cache
    kClose,            // close: where a file system that defers its writes (NFS) reports them
    kRename,           // the temporary file over the target
    // fsync of the folder, so the rename itself survives a power loss. POSIX only: Windows
    // cannot sync a folder, and its rename is asked to write through instead.
    kSyncFolder,
};

// For tests: called before each step; a non-zero system error code (errno; on Windows the
// code GetLastError gives) fails that step as the system would.
using SaveFault = std::function<int(SaveStep)>;

// Writes `bytes` to `path` through a temporary file in the target's folder that is written,
// synced and closed, each step checked, and only then renamed over the old file, so a reader
// sees either the old file or the whole new one. A full disk, a quota or an I/O error at any
// step leaves the old file as it was and removes the temporary file; `error` then says why:
// "cannot write /x/y.mzr: No space left on device".
//
// Only a regular file is replaced (or a new name made): a device, FIFO, pipe, socket or folder
// at `path` is refused before anything is written, so that "-o /dev/null" (or NUL) cannot put
// a regular file in place of the device. A file the user made read-only is refused too. A
// symbolic link is followed and its target replaced in the target's own folder, so the link
// stays a link. The replaced file keeps its permission mode (and its owner where the process
// may set it) on POSIX, its attributes (hidden, archive) on Windows; a new file gets what a
// new file there gets.
bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        std::string& error, const SaveFault& fault = {});

// The message shown when a document cannot be saved; the reason goes below it or after it.
inline constexpr const char* kSaveFailedText = "Failed to save document.";

// A settings file is a few hundred bytes; anything past this is not one and is not read.
inline constexpr std::int64_t kMaxReadBytes = 16 * 1024 * 1024;

// The whole file at `path`, read only when it is a regular file no larger than `maxBytes`.
// Opening never waits: a FIFO (which would wait for a writer for ever), a pipe or a device is
// refused at once. False, with the reason in `error`, when it cannot be opened or read, is not
// a regular file or is too large.
bool ReadFileLimited(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     std::int64_t maxBytes = kMaxReadBytes);

// The system's words for an error code (errno; on Windows a GetLastError code), as the
// messages above end in: "No space left on device", "There is not enough space on the disk".
std::string SystemErrorText(int code);

}  // namespace mzr::platform
