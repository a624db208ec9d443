#include "print/shipped_fonts.h"

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>

#include <QtGlobal>
#include <array>
#include <filesystem>
#include <system_error>
#endif

namespace mzr::print {

void UseShippedFonts() {
#ifdef _WIN32
    if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        return;
    }
    // The folder of the running program, not of the module, which may lie elsewhere.
    std::array<wchar_t, 32768> buffer{};
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), buffer.size());
    if (length == 0 || length >= buffer.size()) {
        return;
    }
    const std::filesystem::path fonts =
        std::filesystem::path(std::wstring(buffer.data(), length)).parent_path() / L"fonts";
    std::error_code error;
    if (std::filesystem::is_directory(fonts, error)) {
        // The wide form, so that a folder named in any language arrives whole.
        ::_wputenv_s(L"QT_QPA_FONTDIR", fonts.c_str());
    }
#endif
}

}  // namespace mzr::print
