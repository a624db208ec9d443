#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// A language the window can speak: its code (that of its translation, "en"), and its name as
// the View menu shows it, in the language itself. The empty code is the program's own texts,
// Korean beside English, exactly as they have always been. `option` is what --lang takes for
// it: "ko" for the program's own texts, else the code.
struct Language {
    std::string_view code;
    std::string_view name;
    std::string_view option;
};

std::span<const Language> Languages();

// The View menu's submenu of the languages, in the framework's words like the rest of it.
inline constexpr const char* kLanguageMenuText = "언어(&L)";
bool IsKnownLanguage(std::string_view code);

// The arguments without "--lang CODE" or "--lang=CODE" (anywhere among them), and the code
// of the language given: CODE is a language's option ("ko", "en") or its code ("" as well as
// "ko" for the program's own texts). `error` names what is wrong with the option, if anything.
struct LanguageOption {
    std::optional<std::string> code;
    std::vector<std::string> rest;
    std::string error;
};
LanguageOption TakeLanguageOption(const std::vector<std::string>& arguments);

// The language to speak: the command line's when given, else the one remembered from the View
// menu, else the program's own texts (whatever the system's locale says).
std::string ChosenLanguage(const std::optional<std::string>& option, store::SettingsStore& store);
void RememberLanguage(store::SettingsStore& store, std::string_view code);

}  // namespace mzr::app
