#pragma once

#include <QString>
#include <optional>
#include <string>

#include "store/settings_store.h"

namespace mzr::platform {

// The program's settings store on QSettings in the platform's native format: on Windows the
// registry under HKEY_CURRENT_USER\Software\Quenwal Co.\SetMZRSeries, with the keys AutoTest,
// COMM and Relay and their values as REG_DWORD, the store of both programs there. Elsewhere
// both programs keep the INI file through IniSettingsStore, and this store on that file is
// what QSettings makes of it: the tests check the file's format against it.
//
// Key paths are given as the registry names them ("Software\Quenwal Co.\SetMZRSeries\COMM");
// below the program's own key they become groups of the file. Every operation opens the
// settings afresh, as the registry store opens and closes its key each time, so that several
// stores in one program (the dialogs keep their own) always see each other's writes.
//
// One difference from the registry: an INI file holds no key without values, so a key that is
// created and left empty does not exist the next time. Every caller that creates a key writes
// a value into it at once.
class CRegistrySettings final : public store::SettingsStore {
  public:
    // The user's own settings.
    CRegistrySettings();
    // An INI file at `iniPath`, whatever the platform: for tests and for tools that work on a
    // copy of the settings.
    explicit CRegistrySettings(QString iniPath);

    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;

    std::string WriteProblem() const override { return lastError_; }

    // Where the settings live: the file, or the registry path on Windows.
    QString Location() const;

  private:
    bool Written(bool written);

    QString iniPath_;  // empty: the native store
    std::string lastError_;
};

}  // namespace mzr::platform
