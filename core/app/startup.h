#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// The production switch: "Auto" of the AutoTest key. On the first start the key is created
// with Auto = 0; afterwards the stored value is read. A store that cannot open the key
// leaves the switch off.
int ReadAutoTestSwitch(store::SettingsStore& store);

// A bare file name, relative to the working directory: no '\' and, on POSIX systems, no '/'.
bool IsBareFileName(const std::string& argument, bool posix);

// What start-up does with its command line once the window is shown.
struct StartupPlan {
    std::optional<std::string> documentToOpen;  // the first argument, opened in any case
    bool autoDownload = false;                  // then connect and download without asking
};

// `arguments` without the program name.
StartupPlan PlanStartup(int autoTestEnabled, const std::vector<std::string>& arguments, bool posix);

}  // namespace mzr::app
