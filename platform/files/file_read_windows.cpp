#include <windows.h>

#include <algorithm>
#include <utility>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/whole_file.h"
#include "files/wide_name.h"
#include "files/windows_handle.h"

namespace mzr::platform {
namespace {

// How much more room a file that grows past its size gets, and the most one ReadFile (whose
// count is a DWORD) is asked for.
constexpr std::size_t kReadPiece = 4096;
constexpr std::size_t kLargestRead = 1U << 30U;

}  // namespace

bool ReadFileLimited(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     std::int64_t maxBytes) {
    const auto name = WideName(path);
    if (!name) {
        error = "cannot open " + path + ": the name is not valid UTF-8";
        return false;
    }
    // Opening never waits on Windows: a pipe with no free end fails at once (ERROR_PIPE_BUSY).
    // Backup semantics let a folder open too, so that it is named as what it is rather than
    // refused with "Access is denied".
    const WindowsHandle file(::CreateFileW(
        name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) {
        error = "cannot open " + path + ": " + SystemErrorText(static_cast<int>(::GetLastError()));
        return false;
    }
    const DWORD type = ::GetFileType(file.get());
    BY_HANDLE_FILE_INFORMATION information{};
    if (type == FILE_TYPE_DISK && !::GetFileInformationByHandle(file.get(), &information)) {
        error = "cannot read " + path + ": " + SystemErrorText(static_cast<int>(::GetLastError()));
        return false;
    }
    if (type != FILE_TYPE_DISK || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error =
            NotARegularFile("cannot read ", path, FileKindName(type, information.dwFileAttributes));
        return false;
    }
    const auto size = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32U) | information.nFileSizeLow);
    if (size > maxBytes) {
        error = TooLarge(path, size, maxBytes);
        return false;
    }
    // Read to the end rather than to the size the system gave: a file that grows meanwhile is
    // still held to the limit, one that shrinks gives what it holds.
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (static_cast<std::int64_t>(filled) > maxBytes) {
                error = TooLarge(path, static_cast<std::int64_t>(filled), maxBytes);
                return false;
            }
            content.resize(filled + kReadPiece);
        }
        const std::size_t room = std::min(content.size() - filled, kLargestRead);
        DWORD n = 0;
        if (!::ReadFile(file.get(), content.data() + filled, static_cast<DWORD>(room), &n,
                        nullptr)) {
            error =
                "cannot read " + path + ": " + SystemErrorText(static_cast<int>(::GetLastError()));
            return false;
        }
        if (n == 0) {
            break;
        }
        filled += n;
    }
    if (static_cast<std::int64_t>(filled) > maxBytes) {
        error = TooLarge(path, static_cast<std::int64_t>(filled), maxBytes);
        return false;
    }
    content.resize(filled);
    bytes = std::move(content);
    return true;
}

}  // namespace mzr::platform
