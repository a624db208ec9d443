#include "print/shipped_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <filesystem>
#include <optional>

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>

#include <array>
#include <system_error>
#endif

namespace mzr::print {
namespace {

// The `fonts` folder beside the running program (not beside the module, which may lie
// elsewhere), where the Windows package puts the report's faces; none elsewhere.
std::optional<std::filesystem::path> ShippedFontFolder() {
#ifdef _WIN32
    std::array<wchar_t, 32768> buffer{};
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), buffer.size());
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    std::filesystem::path fonts =
        std::filesystem::path(std::wstring(buffer.data(), length)).parent_path() / L"fonts";
    std::error_code error;
    if (std::filesystem::is_directory(fonts, error)) {
        return fonts;
    }
#endif
    return std::nullopt;
}

}  // namespace

void UseShippedFonts() {
#ifdef _WIN32
    if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        return;
    }
    if (const auto fonts = ShippedFontFolder()) {
        // The wide form, so that a folder named in any language arrives whole.
        ::_wputenv_s(L"QT_QPA_FONTDIR", fonts->c_str());
    }
#endif
}

void AddShippedFonts() {
    static const bool added = [] {
        const auto fonts = ShippedFontFolder();
        if (!fonts) {
            return false;
        }
        const QDir folder(QString::fromStdWString(fonts->wstring()));
        for (const QString& name :
             folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
            QFontDatabase::addApplicationFont(folder.filePath(name));
        }
        return true;
    }();
    (void)added;
}

}  // namespace mzr::print
