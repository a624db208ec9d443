/*
 * Works out what start-up does from the stored switch and the command line; PlanStartup only
 * returns a plan and opens nothing itself.
 */
#include "app/startup.h"

#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {

int ReadAutoTestSwitch(store::SettingsStore& store) {
    const auto created = store.OpenKey(store::kAutoTestKey);
    if (!created) {
        return 0;
    }
    // True means the key was just made, so the default is written instead of reading a value.
    if (*created) {
        store.WriteValue(store::kAutoTestKey, store::kAutoValue, store::kDefaultAuto);
        return 0;
    }
    return store.ReadValue(store::kAutoTestKey, store::kAutoValue, store::kDefaultAuto);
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
        return plan;
    }
    plan.documentToOpen = arguments.front();
    // With the switch on, "a.set" starts the download, while "dir\a.set" is only opened.
    plan.autoDownload = autoTestEnabled != 0 && IsBareFileName(arguments.front(), posix);
    return plan;
}

}  // namespace mzr::app
