/*
 * Picks the window's language from a fixed table, the command line and the stored setting.
 * TakeLanguageOption strips the option from the arguments and yields a code; ChosenLanguage
 * prefers that code to the stored one, and RememberLanguage writes the value that ChosenLanguage
 * reads back. Past the command line a language is identified by its code, not by its option.
 */
#include "app/language_choice.h"

#include <array>

#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {
namespace {

constexpr std::array<Language, 2> kLanguages = {{
    {"", "한국어", "ko"},
    {"en", "English", "en"},
}};

// The code of the language --lang names, by its option or its code.
std::optional<std::string> CodeOfOption(std::string_view value) {
    for (const Language& language : kLanguages) {
        if (language.option == value || language.code == value) {
            return std::string(language.code);
        }
    }
    return std::nullopt;
}

std::string LanguageOptions() {
    std::string options;
    for (const Language& language : kLanguages) {
        // Gives "ko, en" for the error messages.
        options += (options.empty() ? "" : ", ") + std::string(language.option);
    }
    return options;
}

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
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::string> code;
        if (argument == kOption) {
            if (i + 1 == arguments.size()) {
                option.error = "--lang needs a language (" + LanguageOptions() + ")";
                continue;
            }
            // The following argument is consumed whatever it looks like, so "--lang --x" reports
            // "--x" as an unknown language and does not put it in rest.
            code = arguments[++i];
        } else if (argument.starts_with(std::string(kOption) + "=")) {
            code = argument.substr(kOption.size() + 1);
        } else {
            option.rest.push_back(argument);
            continue;
        }
        const auto known = CodeOfOption(*code);
        if (!known) {
            // A later error replaces an earlier one, and a code already taken stays set, so a
            // caller has to look at error as well as code.
            option.error = "--lang " + *code + ": no such language (" + LanguageOptions() + ")";
            continue;
        }
        option.code = known;
    }
    return option;
}

std::string ChosenLanguage(const std::optional<std::string>& option, store::SettingsStore& store) {
    // An option that was given wins even when its code is empty, as it is for "ko"; testing the
    // text instead would fall through to the stored language.
    if (option) {
        return *option;
    }
    const auto stored = store.ReadText(store::kViewKey, store::kLanguageValue);
    // A value written by hand that names no translation is the program's own texts.
    return stored && IsKnownLanguage(*stored) ? *stored : std::string();
}

void RememberLanguage(store::SettingsStore& store, std::string_view code) {
    store.WriteText(store::kViewKey, store::kLanguageValue, std::string(code));
}

}  // namespace mzr::app
