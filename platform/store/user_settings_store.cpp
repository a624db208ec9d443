/*
 * Picks the kind of settings store at compile time, so callers see only the interface and own the
 * returned object.
 */
#include "store/user_settings_store.h"

#ifdef _WIN32
#include "store/registry_settings.h"
#else
#include "store/ini_settings_store.h"
#endif

namespace mzr::platform {

std::unique_ptr<store::SettingsStore> OpenUserSettingsStore() {
#ifdef _WIN32
    return std::make_unique<CRegistrySettings>();
#else
    return std::make_unique<IniSettingsStore>(IniSettingsStore::UserSettingsPath());
#endif
}

}  // namespace mzr::platform
