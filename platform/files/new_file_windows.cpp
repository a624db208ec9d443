/*
 * Creates a file only under a free name, and tells what a path names, through the wide Windows
 * calls. Each function first turns its UTF-8 path into UTF-16 and gives its own answer when that
 * fails. CreateNewFile then writes in pieces, closes, and deletes the file again if either step
 * failed.
 */
#include <windows.h>

#include <algorithm>

#include "files/new_file.h"
#include "files/whole_file.h"
#include "files/wide_name.h"
#include "files/windows_handle.h"

namespace mzr::platform {
namespace {

// The most one WriteFile, whose count is a DWORD, is given.
constexpr std::size_t kLargestWrite = 1U << 30U;

}  // namespace

NewFileResult CreateNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            std::string& error) {
    const auto name = WideName(path);
    if (!name) {
        error = "cannot create " + path + ": the name is not valid UTF-8";
        return NewFileResult::kFailed;
    }
    // CREATE_NEW fails on any existing name, as O_EXCL does.
    WindowsHandle file(::CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        // The code is read before any other call, since a later system call may replace it.
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            return NewFileResult::kNameTaken;
        }
        error = "cannot create " + path + ": " + SystemErrorText(static_cast<int>(code));
        return NewFileResult::kFailed;
    }
    DWORD failure = 0;
    // `written` moves on by what the system reports as taken, not by what was offered. With 2.5
    // GiB the pieces offered are 1 GiB, 1 GiB and 0.5 GiB when each is taken whole. Empty `bytes`
    // skip the loop and leave an empty file.
    for (std::size_t written = 0; written < bytes.size() && failure == 0;) {
        const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - written, kLargestWrite));
        DWORD done = 0;
        if (::WriteFile(file.get(), bytes.data() + written, piece, &done, nullptr) == 0) {
            failure = ::GetLastError();
        }
        written += done;
    }
    // Close stands first in the condition so that it runs after a failed write too. The file was
    // opened with share mode 0, so the DeleteFileW below would be refused while this handle was
    // still open.
    if (!file.Close() && failure == 0) {
        failure = ::GetLastError();
    }
    if (failure != 0) {
        ::DeleteFileW(name->c_str());
        error = "cannot write " + path + ": " + SystemErrorText(static_cast<int>(failure));
        return NewFileResult::kFailed;
    }
    return NewFileResult::kCreated;
}

bool IsFolder(const std::string& path) {
    const auto name = WideName(path);
    if (!name) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(name->c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> NotAFolderReason(const std::string& path) {
    const auto name = WideName(path);
    if (!name) {
        return "is not a valid UTF-8 name";
    }
    const DWORD attributes = ::GetFileAttributesW(name->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        // ERROR_DIRECTORY: a file where the path needs a folder on the way.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
            code == ERROR_DIRECTORY) {
            return "does not exist";
        }
        return "cannot be looked at: " + SystemErrorText(static_cast<int>(code));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return "is a file, not a folder";
}

bool NothingNamed(const std::string& path) {
    const auto name = WideName(path);
    // A name that is not valid UTF-8 gives false, the same answer as for a name in use.
    if (!name || ::GetFileAttributesW(name->c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool RemoveNewFile(const std::string& path) {
    const auto name = WideName(path);
    return name && ::DeleteFileW(name->c_str()) != 0;
}

}  // namespace mzr::platform
