// The save on Windows: the same steps as on POSIX, each by the system's wide call.
//
// The rename is MoveFileExW with MOVEFILE_REPLACE_EXISTING, not ReplaceFileW. A move within
// one volume replaces the name in a single step, and a move that fails leaves the old file as
// it was. ReplaceFileW would carry the old file's security descriptor over, but it works in
// several steps, and without a backup name its ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves the
// old file deleted and the new one under its temporary name. The replaced file's attributes
// (hidden, system, archive) are given to the temporary file when it is made; its
// permissions are those every new file in the folder inherits.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/whole_file.h"
#include "files/wide_name.h"
#include "files/windows_handle.h"

namespace mzr::platform {
namespace {

// What the temporary file takes over from the file it replaces; read-only is refused before.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A name in a folder has at most 255 UTF-16 units; the temporary name adds at most 23 to the
// base (".", "." and "-" around two 32-bit numbers), so the base keeps the rest.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kRoomForSuffix = 32;

// Largest piece handed to one WriteFile, whose count is a DWORD.
constexpr std::size_t kLargestWrite = 1U << 30U;

std::string Reason(DWORD code) {
    return SystemErrorText(static_cast<int>(code));
}

// Runs one step unless the test's fault refuses it; false with GetLastError set as the step
// would leave it.
template <typename Step>
bool Checked(const SaveFault& fault, SaveStep step, Step run) {
    if (fault) {
        if (const int injected = fault(step); injected != 0) {
            ::SetLastError(static_cast<DWORD>(injected));
            return false;
        }
    }
    return run();
}

// Where the bytes go (the file itself, or the target of the symbolic link at the path), and
// the attributes the new file is made with: the old file's, or none for a new name.
struct Target {
    std::wstring path;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

// The path a handle's file has once every link is followed: "\\?\C:\Users\kim\a.mzr".
std::optional<std::wstring> FinalPathOf(HANDLE file) {
    const DWORD size = ::GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring path(size, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(file, path.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    path.resize(length);
    return path;
}

// The attributes of the name itself, not of what it points at: a link is a reparse point.
bool IsLink(const std::wstring& name) {
    const DWORD own = ::GetFileAttributesW(name.c_str());
    return own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool ResolveTarget(const std::string& path, const std::wstring& name, Target& target,
                   std::string& error) {
    target.path = name;
    // Opened for its attributes alone, which reads nothing and conflicts with no other
    // program's sharing; backup semantics let a folder open too. A device (NUL, CON, COM1)
    // or a pipe then shows what it is by the handle's type.
    const WindowsHandle file(::CreateFileW(
        name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.IsOpen()) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
            error = "cannot write " + path + ": " + Reason(code);
            return false;
        }
        // A link whose target is gone is no new name: the move would put a file in its place.
        if (IsLink(name)) {
            error = "cannot write " + path + ": it is a symbolic link to a missing file";
            return false;
        }
        return true;  // a new name; a missing folder is reported when it is created
    }
    const DWORD type = ::GetFileType(file.get());
    BY_HANDLE_FILE_INFORMATION information{};
    if (type == FILE_TYPE_DISK && !::GetFileInformationByHandle(file.get(), &information)) {
        error = "cannot write " + path + ": " + Reason(::GetLastError());
        return false;
    }
    if (type != FILE_TYPE_DISK || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = NotARegularFile("cannot write ", path,
                                FileKindName(type, information.dwFileAttributes));
        return false;
    }
    // A file the user made read-only is not replaced behind their back, even though the
    // folder would allow the move.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = "cannot write " + path + ": " + Reason(ERROR_ACCESS_DENIED);
        return false;
    }
    if (IsLink(name)) {
        const auto final = FinalPathOf(file.get());
        if (!final) {
            error = "cannot write " + path + ": " + Reason(::GetLastError());
            return false;
        }
        target.path = *final;
    }
    target.attributes = information.dwFileAttributes & kKeptAttributes;
    if (target.attributes == 0) {
        target.attributes = FILE_ATTRIBUTE_NORMAL;
    }
    return true;
}

// Where the last part of a path begins: after its last "\" or "/", or after a drive's ":".
std::size_t BaseStart(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// ".plant.mzr.1234-7": beside the target so that the move stays in one volume, and unique to
// this process and call. A long name is cut, never inside a surrogate pair, so the temporary
// name still fits the limit of a name's length.
std::wstring TemporaryName(const std::wstring& target) {
    static std::atomic<unsigned> counter{0};
    const std::size_t start = BaseStart(target);
    std::wstring base = target.substr(start);
    if (base.size() > kLongestName - kRoomForSuffix) {
        std::size_t length = kLongestName - kRoomForSuffix;
        if (IS_HIGH_SURROGATE(base[length - 1])) {
            --length;
        }
        base.resize(length);
    }
    return target.substr(0, start) + L"." + base + L"." + std::to_wstring(::GetCurrentProcessId()) +
           L"-" + std::to_wstring(counter.fetch_add(1));
}

HANDLE CreateTemporary(const Target& target, std::wstring& temporaryPath, const SaveFault& fault) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = TemporaryName(target.path);
        HANDLE file = INVALID_HANDLE_VALUE;
        Checked(fault, SaveStep::kCreateTemporary, [&] {
            file = ::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 target.attributes, nullptr);
            return file != INVALID_HANDLE_VALUE;
        });
        const DWORD code = ::GetLastError();
        if (file != INVALID_HANDLE_VALUE ||
            (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes, const SaveFault& fault) {
    return Checked(fault, SaveStep::kWrite, [&] {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const std::size_t piece = std::min(bytes.size() - written, kLargestWrite);
            DWORD n = 0;
            if (!::WriteFile(file, bytes.data() + written, static_cast<DWORD>(piece), &n,
                             nullptr)) {
                return false;
            }
            if (n == 0) {
                ::SetLastError(ERROR_DISK_FULL);
                return false;
            }
            written += n;
        }
        return true;
    });
}

}  // namespace

bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        std::string& error, const SaveFault& fault) {
    const auto name = WideName(path);
    if (!name) {
        error = "cannot write " + path + ": the name is not valid UTF-8";
        return false;
    }
    Target target;
    if (!ResolveTarget(path, *name, target, error)) {
        return false;
    }
    std::wstring temporaryPath;
    WindowsHandle file(CreateTemporary(target, temporaryPath, fault));
    if (!file.IsOpen()) {
        error = "cannot write " + path + ": " + Reason(::GetLastError());
        return false;
    }
    // Every failure from here on removes the temporary file; the target is not touched before
    // the move.
    const auto fail = [&](const char* what) {
        const DWORD code = ::GetLastError();
        file.Close();
        ::DeleteFileW(temporaryPath.c_str());
        error = std::string(what) + path + ": " + Reason(code);
        return false;
    };
    if (!WriteAll(file.get(), bytes, fault)) {
        return fail("cannot write ");
    }
    if (!Checked(fault, SaveStep::kSyncFile, [&] { return ::FlushFileBuffers(file.get()) != 0; })) {
        return fail("cannot write ");
    }
    if (!Checked(fault, SaveStep::kClose, [&] { return file.Close(); })) {
        return fail("cannot write ");
    }
    // Write-through: the call returns once the move is on the disk, which is what the sync of
    // the folder does on POSIX; Windows has no call that syncs a folder.
    if (!Checked(fault, SaveStep::kRename, [&] {
            return ::MoveFileExW(temporaryPath.c_str(), target.path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        })) {
        return fail("cannot replace ");
    }
    return true;
}

}  // namespace mzr::platform
