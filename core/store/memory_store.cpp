/*
 * Keeps settings in memory: a set of opened keys, a set of keys that refuse to open, and one map
 * of values addressed by key path and name together. Reading an integer and both writes pass
 * through OpenKey first, so they create the key as a side effect.
 */
#include "store/memory_store.h"

namespace mzr::store {

std::optional<bool> MemoryStore::OpenKey(const std::string& keyPath) {
    if (unopenable_.count(keyPath) != 0) {
        return std::nullopt;
    }
    // insert tells whether the key is new, which is the answer the caller needs.
    return keys_.insert(keyPath).second;
}

int MemoryStore::ReadValue(const std::string& keyPath, const std::string& name, int fallback) {
    // This tests whether the optional is empty, not the bool inside it: an existing key yields
    // false and still counts as opened.
    if (!OpenKey(keyPath)) {
        return 0;
    }
    const auto it = values_.find({keyPath, name});
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        return fallback;
    }
    return std::get<int>(it->second);
}

bool MemoryStore::WriteValue(const std::string& keyPath, const std::string& name, int value) {
    if (!OpenKey(keyPath)) {
        return false;
    }
    values_[{keyPath, name}] = value;
    return true;
}

std::optional<std::string> MemoryStore::ReadText(const std::string& keyPath,
                                                 const std::string& name) {
    // Looks the value up without OpenKey, so reading a text never creates the key.
    const auto it = values_.find({keyPath, name});
    if (unopenable_.count(keyPath) != 0 || it == values_.end() ||
        !std::holds_alternative<std::string>(it->second)) {
        return std::nullopt;
    }
    return std::get<std::string>(it->second);
}

bool MemoryStore::WriteText(const std::string& keyPath, const std::string& name,
                            const std::string& value) {
    if (!OpenKey(keyPath)) {
        return false;
    }
    values_[{keyPath, name}] = value;
    return true;
}

}  // namespace mzr::store
