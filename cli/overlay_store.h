#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "store/settings_store.h"

namespace mzr::cli {

// The user's settings as one command sees them: the real store underneath, with values of
// the command's own on top (--address as the "Slave Address" the transactions read before
// each request). Writes stay in the overlay: a command never changes the user's settings
// behind their back; `mzr config` is the one that writes.
class OverlayStore final : public store::SettingsStore {
  public:
    explicit OverlayStore(store::SettingsStore& below) : below_(below) {}

    // From now on (keyPath, name) reads `value`, whatever the store below holds.
    void Override(const std::string& keyPath, const std::string& name, int value);

    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;

  private:
    using ValueName = std::pair<std::string, std::string>;
    store::SettingsStore& below_;
    std::map<ValueName, int> values_;
    std::map<ValueName, std::string> texts_;
};

}  // namespace mzr::cli
