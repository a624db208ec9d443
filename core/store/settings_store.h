#pragma once

#include <optional>
#include <string>

namespace mzr::store {

// The program's own small settings store: integer values (and one text value) under a key
// path such as "Software\Quenwal Co.\SetMZRSeries\COMM". The core reads and writes settings
// only through this; the platform binds it to the registry or an INI file, tests to memory.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Opens the key, creating it when missing. Empty when the key cannot be opened or
    // created; otherwise whether it was created just now.
    virtual std::optional<bool> OpenKey(const std::string& keyPath) = 0;

    // The value, or `fallback` when the value is missing or not an integer. A key that
    // cannot be opened gives 0, not the fallback, as the registry store always has.
    virtual int ReadValue(const std::string& keyPath, const std::string& name, int fallback) = 0;

    // Stores the value, creating the key when needed. False when it could not be written.
    virtual bool WriteValue(const std::string& keyPath, const std::string& name, int value) = 0;

    // A text value (the device path of the COMM key); empty when missing.
    virtual std::optional<std::string> ReadText(const std::string& keyPath,
                                                const std::string& name) = 0;
    virtual bool WriteText(const std::string& keyPath, const std::string& name,
                           const std::string& value) = 0;

    // Why the settings could not be read at the last read (the file unreadable, too large, a
    // FIFO or a device): the values then read as those of a key that cannot be opened. Empty
    // when they were read, or when there is simply nothing stored yet.
    virtual std::string ReadProblem() const { return {}; }
    // Why the last write failed ("... is held by process 4242 (setmzr)", "No space left on
    // device"); empty after a write that succeeded.
    virtual std::string WriteProblem() const { return {}; }
    // True when the user has asked that nothing be kept (the settings file is a link to
    // /dev/null): reads give the defaults and writes are refused, by choice rather than by a
    // fault.
    virtual bool KeepsNothing() const { return false; }
};

}  // namespace mzr::store
