#include <windows.h>

#include "files/log_file.h"
#include "files/whole_file.h"
#include "files/wide_name.h"
#include "files/windows_handle.h"

namespace mzr::platform {
namespace {

// Makes every missing folder of `folder` (separated by '\' or '/'), from the top down.
DWORD MakeFolders(const std::wstring& folder) {
    for (std::size_t cut = folder.find_first_of(L"\\/", 3);;
         cut = folder.find_first_of(L"\\/", cut + 1)) {
        const std::wstring part = folder.substr(0, cut);
        if (!part.empty() && ::CreateDirectoryW(part.c_str(), nullptr) == 0 &&
            ::GetLastError() != ERROR_ALREADY_EXISTS) {
            return ::GetLastError();
        }
        if (cut == std::wstring::npos) {
            return 0;
        }
    }
}

}  // namespace

bool AppendLogLine(const std::string& path, std::string_view header, std::string_view line,
                   std::int64_t maxBytes, std::string& error) {
    const auto fail = [&](const std::string& what, DWORD code) {
        error = what + " " + path + ": " + SystemErrorText(static_cast<int>(code));
        return false;
    };
    const auto name = WideName(path);
    const auto older = WideName(path + ".1");
    if (!name || !older) {
        error = "cannot write " + path + ": the name is not valid UTF-8";
        return false;
    }
    if (const std::size_t cut = name->find_last_of(L"\\/"); cut != std::wstring::npos) {
        if (const DWORD code = MakeFolders(name->substr(0, cut)); code != 0) {
            return fail("cannot make the folder for", code);
        }
    }
    for (int attempt = 0;; ++attempt) {
        // Written at its end (write access rather than append-only, so that a failed write
        // can be cut off again); others may read the log meanwhile, and rename it.
        WindowsHandle file(::CreateFileW(name->c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            return fail("cannot open", ::GetLastError());
        }
        // NUL, CON and COM1 are character devices, a pipe is a pipe: only a disk file is a log.
        if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
            error = "cannot write " + path + ": it is a device or a pipe, not a regular file";
            return false;
        }
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(file.get(), &size) == 0) {
            return fail("cannot look at", ::GetLastError());
        }
        if (size.QuadPart > 0 &&
            size.QuadPart + static_cast<std::int64_t>(line.size()) > maxBytes && attempt == 0) {
            file.Close();
            if (::MoveFileExW(name->c_str(), older->c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
                return fail("cannot rotate", ::GetLastError());
            }
            continue;
        }
        const LARGE_INTEGER none{};
        if (::SetFilePointerEx(file.get(), none, nullptr, FILE_END) == 0) {
            return fail("cannot write", ::GetLastError());
        }
        std::string bytes = size.QuadPart == 0 ? std::string(header) : std::string();
        bytes += line;
        DWORD done = 0;
        DWORD failure = 0;
        if (::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done,
                        nullptr) == 0 ||
            done != bytes.size()) {
            failure =
                done != bytes.size() && ::GetLastError() == 0 ? ERROR_DISK_FULL : ::GetLastError();
            // No half line stays behind for the next line to run on from.
            FILE_END_OF_FILE_INFO end{};
            end.EndOfFile = size;
            ::SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end);
        }
        if (!file.Close() && failure == 0) {
            failure = ::GetLastError();
        }
        return failure == 0 || fail("cannot write", failure);
    }
}

}  // namespace mzr::platform
