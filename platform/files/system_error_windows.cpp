#include <windows.h>

#include "files/whole_file.h"
#include "files/wide_name.h"

namespace mzr::platform {

std::string SystemErrorText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    ::LocalFree(buffer);
    // The system's sentences end in ".\r\n"; a message puts the text after a colon, as
    // strerror's: "cannot write a.mzr: There is not enough space on the disk".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        return "system error " + std::to_string(static_cast<DWORD>(code));
    }
    return Utf8Of(text);
}

}  // namespace mzr::platform
