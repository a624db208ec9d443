/*
 * Settles which language the program speaks. TakeLanguageOption strips the option from the command
 * line, ChosenLanguage weighs it against the stored choice, and RememberLanguage stores a new one.
 * kLanguages is the one list that both command line and stored values are checked against.
 */
#include "app/language_choice.h"

#include <array>

#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {
namespace {

constexpr std::array<Language, 2> kLanguages = {{
    {"", "한국어"},
    {"en", "English"},
}};

constexpr std::string_view kOption = "--lang";

}  // namespace

std::span<const Language> Languages() {
    return kLanguages;
}

bool IsKnownLanguage(std::string_view code) {
    for (const Language& language : kLanguages) {
        if (language.code == code) {
            return true;
        }
    }
    return false;
}

LanguageOption TakeLanguageOption(const std::vector<std::string>& arguments) {
    LanguageOption option;
    // An error does not end the loop, so `rest` is still complete. After "--lang en --lang xx"
    // both code and error are set, so callers need to look at error first.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::string> code;
        if (argument == kOption) {
            // Keeps the ++i below from reading past the last argument.
            if (i + 1 == arguments.size()) {
                option.error = "--lang needs a language, such as en";
                continue;
            }
            code = arguments[++i];
        } else if (argument.starts_with(std::string(kOption) + "=")) {
            // For "--lang=en" the option is 6 characters long, so the code starts at index 7.
            // "--language" matches neither form and stays in `rest`.
            code = argument.substr(kOption.size() + 1);
        } else {
            option.rest.push_back(argument);
            continue;
        }
        if (!IsKnownLanguage(*code)) {
            option.error = "--lang " + *code + ": no such language (en)";
            continue;
        }
        option.code = code;
    }
    return option;
}

std::string ChosenLanguage(const std::optional<std::string>& option, store::SettingsStore& store) {
    // Not checked again here: TakeLanguageOption passes on only known codes.
    if (option) {
        return *option;
    }
    const auto stored = store.ReadText(store::kViewKey, store::kLanguageValue);
    // A value written by hand that names no translation is the program's own texts.
    return stored && IsKnownLanguage(*stored) ? *stored : std::string();
}

// Stores the code unchecked; ChosenLanguage does the checking when it reads the value back.
void RememberLanguage(store::SettingsStore& store, std::string_view code) {
    store.WriteText(store::kViewKey, store::kLanguageValue, std::string(code));
}

}  // namespace mzr::app
