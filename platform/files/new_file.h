#pragma once

// A file made once and never written over, by the system's own calls and without Qt: the
// as-left records, where an earlier record (or whatever a link points at) must never be
// replaced. A name is the system's bytes of it, as in whole_file.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mzr::platform {

enum class NewFileResult {
    kCreated,    // the file is there, holding every byte
    kNameTaken,  // a file, folder or link (a dangling one too) has the name; nothing written
    kFailed,     // see the error; nothing is left behind
};

// Creates `path` only where nothing has the name (O_CREAT | O_EXCL; CREATE_NEW), writes
// `bytes` and closes it. A write or close that fails removes the file again, so no half
// record is left; `error` then says why: "cannot write /r/x.txt: No space left on device".
NewFileResult CreateNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            std::string& error);

// True when `path` is a folder, or a link to one.
bool IsFolder(const std::string& path);

// Why `path` is no folder to write into, in words that follow its name: "does not exist",
// "is a FIFO, not a folder"; empty when it is a folder (or a link to one).
std::optional<std::string> NotAFolderReason(const std::string& path);

// True when nothing at all has the name: no file, folder or link (a dangling one neither).
bool NothingNamed(const std::string& path);

// Removes a file that CreateNewFile made; false when the system refuses.
bool RemoveNewFile(const std::string& path);

}  // namespace mzr::platform
