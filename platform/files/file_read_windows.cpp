#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/read_to_end.h"
#include "files/whole_file.h"
#include "files/wide_name.h"
#include "files/windows_handle.h"

namespace mzr::platform {
namespace {

// The most one ReadFile, whose count is a DWORD, is asked for.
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
    return ReadToEnd(
        path, size, maxBytes,
        [&](std::uint8_t* into, std::size_t room) -> std::optional<std::size_t> {
            DWORD n = 0;
            if (!::ReadFile(file.get(), into, static_cast<DWORD>(std::min(room, kLargestRead)), &n,
                            nullptr)) {
                error = "cannot read " + path + ": " +
                        SystemErrorText(static_cast<int>(::GetLastError()));
                return std::nullopt;
            }
            return static_cast<std::size_t>(n);
        },
        bytes, error);
}

}  // namespace mzr::platform
