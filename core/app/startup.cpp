/*
 * Turns the command line and a few stored values into decisions about start-up, without opening
 * any document itself. ParseCommandLine comes first; the arguments it leaves go to PlanStartup
 * together with the switch from ReadAutoTestSwitch.
 */
#include "app/startup.h"

#include <algorithm>

#include "app/language_choice.h"
#include "models/model_catalogue.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {

int ReadAutoTestSwitch(store::SettingsStore& store) {
    const auto created = store.OpenKey(store::kAutoTestKey);
    if (!created) {
        return 0;
    }
    // A key created just now holds no value yet, so the default is written and the switch counts
    // as off, whether or not the write succeeds.
    if (*created) {
        store.WriteValue(store::kAutoTestKey, store::kAutoValue, store::kDefaultAuto);
        return 0;
    }
    return store.ReadValue(store::kAutoTestKey, store::kAutoValue, store::kDefaultAuto);
}

std::optional<int> StoredRelayType(store::SettingsStore& store) {
    constexpr int kNone = 0;
    const int type = store.ReadValue(store::kRelayKey, store::kTypeValue, kNone);
    // The fallback 0 lies below the range, so a missing value and a stored 0 both give none.
    if (type < 1 || type > static_cast<int>(models::kCatalogueSize)) {
        return std::nullopt;
    }
    return type;
}

bool IsBareFileName(const std::string& argument, bool posix) {
    if (argument.find('\\') != std::string::npos) {
        return false;
    }
    return !posix || argument.find('/') == std::string::npos;
}

StartupPlan PlanStartup(int autoTestEnabled, const std::vector<std::string>& arguments,
                        bool posix) {
    StartupPlan plan;
    if (arguments.empty()) {
        plan.reopenLast = true;
        return plan;
    }
    plan.documentToOpen = arguments.front();
    // With the switch on, "a.dat" is downloaded, but "./a.dat" on POSIX is only opened.
    plan.autoDownload = autoTestEnabled != 0 && IsBareFileName(arguments.front(), posix);
    return plan;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    const auto end = std::find(arguments.begin(), arguments.end(), std::string("--"));
    // Only the part before the first "--" is searched, so a "--lang" after it stays a file name.
    LanguageOption language = TakeLanguageOption({arguments.begin(), end});
    CommandLine line;
    line.language = language.code;
    if (!language.error.empty()) {
        line.kind = CommandLine::Kind::kUsageError;
        line.error = language.error;
        return line;
    }
    // What stands before "--" comes first; its first argument may be an option.
    line.arguments = std::move(language.rest);
    // A lone "-" or an empty argument is not taken as an option.
    if (!line.arguments.empty() && line.arguments.front().size() > 1 &&
        line.arguments.front().front() == '-') {
        const std::string& first = line.arguments.front();
        if (first == "--help" || first == "-h") {
            line.kind = CommandLine::Kind::kHelp;
        } else if (first == "--version") {
            line.kind = CommandLine::Kind::kVersion;
        } else {
            line.kind = CommandLine::Kind::kUsageError;
            line.error =
                "unknown option '" + first + "' (a file of that name opens as ./" + first + ")";
        }
        return line;
    }
    if (end != arguments.end()) {
        // Added after the option test, so {"--", "-x"} yields the document "-x".
        line.arguments.insert(line.arguments.end(), end + 1, arguments.end());
    }
    return line;
}

}  // namespace mzr::app
