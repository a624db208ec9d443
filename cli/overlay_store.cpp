/*
 * Puts a command's own values in front of the user's store. Reads look in the maps first and pass
 * to the store below only on a miss, while writes end in the maps, so a later read through the
 * same overlay sees them.
 */
#include "overlay_store.h"

namespace mzr::cli {

void OverlayStore::Override(const std::string& keyPath, const std::string& name, int value) {
    values_[{keyPath, name}] = value;
}

std::optional<bool> OverlayStore::OpenKey(const std::string& keyPath) {
    // The map is ordered by key and name together, so finding a key under whatever name takes a
    // scan.
    for (const auto& [valueName, value] : values_) {
        if (valueName.first == keyPath) {
            return false;
        }
    }
    return below_.OpenKey(keyPath);
}

int OverlayStore::ReadValue(const std::string& keyPath, const std::string& name, int fallback) {
    const auto it = values_.find({keyPath, name});
    // Presence decides, not the value: an override of 0 still hides the number below.
    return it != values_.end() ? it->second : below_.ReadValue(keyPath, name, fallback);
}

bool OverlayStore::WriteValue(const std::string& keyPath, const std::string& name, int value) {
    Override(keyPath, name, value);
    return true;
}

std::optional<std::string> OverlayStore::ReadText(const std::string& keyPath,
                                                  const std::string& name) {
    const auto it = texts_.find({keyPath, name});
    return it != texts_.end() ? std::optional<std::string>(it->second)
                              : below_.ReadText(keyPath, name);
}

bool OverlayStore::WriteText(const std::string& keyPath, const std::string& name,
                             const std::string& value) {
    texts_[{keyPath, name}] = value;
    return true;
}

}  // namespace mzr::cli
