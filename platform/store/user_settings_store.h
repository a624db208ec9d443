#pragma once

#include <memory>

#include "store/settings_store.h"

namespace mzr::platform {

// The user's settings, in the one store both programs keep on this system: the registry
// (CRegistrySettings) on Windows, the INI file under the user's configuration folder
// (IniSettingsStore) elsewhere, so that only one writer of that file exists.
std::unique_ptr<store::SettingsStore> OpenUserSettingsStore();

}  // namespace mzr::platform
