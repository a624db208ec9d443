#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "store/settings_store.h"

namespace mzr::store {

// A settings store in memory, for tests and for a run that must not touch the user's own
// settings. Keys can be made unopenable to exercise the failure paths.
class MemoryStore final : public SettingsStore {
  public:
    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;

    void MakeUnopenable(const std::string& keyPath) { unopenable_.insert(keyPath); }
    bool HasKey(const std::string& keyPath) const { return keys_.count(keyPath) != 0; }
    bool HasValue(const std::string& keyPath, const std::string& name) const {
        return values_.count({keyPath, name}) != 0;
    }

  private:
    using Value = std::variant<int, std::string>;
    std::set<std::string> keys_;
    std::set<std::string> unopenable_;
    std::map<std::pair<std::string, std::string>, Value> values_;
};

}  // namespace mzr::store
